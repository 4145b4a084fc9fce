// Pathfinding: a best-first search (A* with the straight-line distance as its estimate) for a walkable
// path of the player between two tile positions. Every candidate step passes the step rules, so the
// path respects heights, walls and the diagonal rule. The search returns its goal node; the path is
// read back through the parent links. Its nodes belong to the search: they live until the next
// search or FreeNodes.
#pragma once

#include <array>
#include <cstdint>

struct PathNode {
    float f = 0;
    // The straight-line distance to the goal.
    float h = 0;
    // Steps from the start.
    float g = 0;
    int32_t x = 0, y = 0, z = 0;
    // Kept by the path walker: the direction last requested from this node, -1 before.
    int32_t direction = 0;
    // Towards the start.
    PathNode* parent = nullptr;
    // Towards the goal, filled by LinkPathNodes.
    PathNode* next = nullptr;
    // The neighbours reached from this node, from the first slot on.
    std::array<PathNode*, 8> successors{};
    // The next node of the open or the closed list.
    PathNode* link = nullptr;
    // In the closed list.
    bool closed = false;
};

namespace PathManager {

// The absolute bound on nodes taken from the open list, privileged or not.
constexpr int32_t kAbsoluteNodeLimit = 5000;

void startup();
void shutdown();
// The goal node, or null when the open list runs empty or more than maxNodes nodes (5000 for a
// privileged client) were taken from it; a failed search frees its nodes at once. The goal is
// reached within tolerance tiles in x and y and 8 units in z.
PathNode* FindPath(int32_t startX, int32_t startY, int32_t startZ, int32_t goalX, int32_t goalY,
                   int32_t goalZ, int32_t maxNodes, int32_t tolerance);
// Frees every node of the last search.
void FreeNodes();
// Nodes taken from the open list in the last search.
int32_t NodesTaken();

} // namespace PathManager

// Links a found path's nodes in walking order through their next links; gives the start node.
PathNode* LinkPathNodes(PathNode* goal);

// The player's walk along a found path, shared by the game view and the server's pathfind request.
struct PathWalk {
    bool active = false;
    PathNode* current = nullptr;
    int32_t goalX = 0, goalY = 0, goalZ = 0;
};
extern PathWalk g_PathWalk;
// Ends the walk and frees its nodes.
void StopPathWalk();
