#pragma once
#include <vector>

#include "board/game_node.h"

// The nodes a move from `node` may go to now, in the board order of the edges that offer
// them: every edge with traversals left that touches the node, a one-way edge only from its
// first end. Neither unique nor sorted: input takes the first match, so the order matters.
std::vector<Game_Node*> NodeOptions(const Game_Node* node);
