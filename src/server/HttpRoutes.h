#pragma once
#include "server/HttpServer.h"

class BoardService;

// Submissions wait for their proof on a lane of their own.
HttpLane laneOf(const HttpRequestHead& head);
// The server's routes: the answer to a request that HttpServer has read.
HttpAnswer answerRequest(BoardService& board, const HttpRequest& request);
// The answer of a board route as kept, when it is (HttpServer gives it from
// its event loop without a thread's hand-over); nullopt sends the request on.
std::optional<HttpAnswer> keptAnswer(BoardService& board, const HttpRequest& request);
