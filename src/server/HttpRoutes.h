#pragma once
#include "server/HttpServer.h"

class Leaderboard;

// Submissions wait for their proof on a lane of their own.
HttpLane laneOf(const HttpRequestHead& head);
// The server's routes: the answer to a request that HttpServer has read.
HttpAnswer answerRequest(Leaderboard& board, const HttpRequest& request);
