/*
 * Constructor and destructor are defined here, where Ghost and Text are complete types, because
 * unique_ptr needs that to delete them.
 */
#include "game/RecordsInPlay.h"
#include "drawables/Ghost.h"
#include "drawables/Text.h"

RecordsInPlay::RecordsInPlay() = default;
RecordsInPlay::~RecordsInPlay() = default;
