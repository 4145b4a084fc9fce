#include "world/world_path.h"
#include "core/report_log.h"
#include "core/version_text.h"
#include "world/world_step_rules.h"
#include "world/world_test_hooks.h"

#include <cmath>
#include <cstdlib>
#include <memory>
#include <unordered_map>
#include <vector>

PathWalk g_PathWalk;

namespace {

constexpr size_t kBlockNodes = 1024;
constexpr int32_t kGoalZTolerance = 8;

struct NodeKey {
    int32_t x, y, z;
    bool operator==(const NodeKey&) const = default;
};

struct NodeKeyHash {
    size_t operator()(const NodeKey& k) const {
        uint64_t h = static_cast<uint32_t>(k.x);
        h = h * 0x9E3779B97F4A7C15ull ^ static_cast<uint32_t>(k.y);
        h = h * 0x9E3779B97F4A7C15ull ^ static_cast<uint32_t>(k.z);
        return static_cast<size_t>(h ^ (h >> 29));
    }
};

// The nodes of one search come from blocks that stay for the next search; a search starts by
// taking them all back, so no node outlives the search after the one that made it.
struct Search {
    std::vector<std::unique_ptr<PathNode[]>> blocks;
    size_t used = 0;
    PathNode openHead;
    PathNode closedHead;
    // Every node of the search by position: a node is in the open or the closed list, never both.
    std::unordered_map<NodeKey, PathNode*, NodeKeyHash> index;
    std::vector<PathNode*> stack;
    int32_t taken = 0;
    int32_t goalX = 0, goalY = 0, goalZ = 0;
};

std::unique_ptr<Search> g_Search;
PathStepRuleFn g_StepRule = CalcWalkZ;
bool g_LinearLookup = false;

void clearNodes(Search& s) {
    s.used = 0;
    s.index.clear();
    s.openHead.link = nullptr;
    s.closedHead.link = nullptr;
}

PathNode* allocateNode(Search& s) {
    const size_t block = s.used / kBlockNodes;
    if (block == s.blocks.size()) s.blocks.push_back(std::make_unique<PathNode[]>(kBlockNodes));
    PathNode* node = &s.blocks[block][s.used % kBlockNodes];
    ++s.used;
    *node = PathNode{};
    return node;
}

float distanceToGoal(const Search& s, int32_t x, int32_t y, int32_t z) {
    const int32_t dx = s.goalX - x, dy = s.goalY - y, dz = s.goalZ - z;
    return std::sqrt(static_cast<float>(dx * dx + dy * dy + dz * dz));
}

// The lists walked as they are: the open list from its head, then the closed list.
PathNode* findInLists(const Search& s, const NodeKey& key) {
    for (const PathNode* head : {&s.openHead, &s.closedHead}) {
        for (PathNode* n = head->link; n != nullptr; n = n->link) {
            if (n->x == key.x && n->y == key.y && n->z == key.z) return n;
        }
    }
    return nullptr;
}

PathNode* findNode(const Search& s, const NodeKey& key) {
    if (g_LinearLookup) return findInLists(s, key);
    const auto found = s.index.find(key);
    return found != s.index.end() ? found->second : nullptr;
}

void recordSuccessor(PathNode* parent, PathNode* successor) {
    for (PathNode*& slot : parent->successors) {
        if (slot == nullptr) {
            slot = successor;
            return;
        }
    }
}

// Ahead of the first node whose f is not smaller, so a new node goes before nodes of equal f.
void insertOpen(Search& s, PathNode* node) {
    PathNode* before = &s.openHead;
    while (before->link != nullptr && before->link->f < node->f) before = before->link;
    node->link = before->link;
    before->link = node;
}

bool improves(PathNode* from, PathNode* to) {
    if (!(from->g + 1 < to->g)) return false;
    to->parent = from;
    to->g = from->g + 1;
    to->f = to->g + to->h;
    return true;
}

// A closed node got a shorter way from the start: so may everything reached from it.
void propagate(Search& s, PathNode* node) {
    for (PathNode* successor : node->successors) {
        if (successor == nullptr) break;
        if (improves(node, successor)) s.stack.push_back(successor);
    }
    while (!s.stack.empty()) {
        PathNode* m = s.stack.back();
        s.stack.pop_back();
        for (PathNode* successor : m->successors) {
            if (successor == nullptr) break;
            if (improves(m, successor)) s.stack.push_back(successor);
        }
    }
}

void addSuccessor(Search& s, PathNode* parent, int32_t x, int32_t y, int32_t z) {
    const float g = static_cast<float>(static_cast<int32_t>(parent->g) + 1);
    const NodeKey key{x, y, z};
    if (PathNode* known = findNode(s, key)) {
        recordSuccessor(parent, known);
        if (g < known->g) {
            known->g = g;
            known->f = g + known->h;
            known->parent = parent;
            // An open node keeps its place in the open list.
            if (known->closed) propagate(s, known);
        }
        return;
    }
    PathNode* node = allocateNode(s);
    node->parent = parent;
    node->x = x;
    node->y = y;
    node->z = z;
    node->g = g;
    node->h = distanceToGoal(s, x, y, z);
    node->f = g + node->h;
    insertOpen(s, node);
    s.index.emplace(key, node);
    recordSuccessor(parent, node);
}

// Straight steps need the step rules to pass; a diagonal step also needs both straight steps beside
// it, from the node's height, so that no corner is cut. No wrap-around.
void expand(Search& s, PathNode* node) {
    for (int32_t d = 0; d < 8; ++d) {
        const size_t i = static_cast<size_t>(d);
        const int32_t nx = node->x + kWalkDeltaX[i];
        const int32_t ny = node->y + kWalkDeltaY[i];
        int32_t nz = 0;
        if (!g_StepRule(nx, ny, node->z, d, &nz)) continue;
        if ((d & 1) != 0) {
            int32_t sideZ = 0;
            if (!g_StepRule(node->x + kWalkDeltaX[i - 1], node->y + kWalkDeltaY[i - 1], node->z, d - 1,
                            &sideZ))
                continue;
            if (!g_StepRule(node->x + kWalkDeltaX[i + 1], node->y + kWalkDeltaY[i + 1], node->z, (d + 1) & 7,
                            &sideZ))
                continue;
        }
        addSuccessor(s, node, nx, ny, nz);
    }
}

bool reachesGoal(const Search& s, const PathNode* node, int32_t tolerance) {
    return std::abs(s.goalX - node->x) <= tolerance && std::abs(s.goalY - node->y) <= tolerance &&
           std::abs(s.goalZ - node->z) <= kGoalZTolerance;
}

} // namespace

void PathManager::startup() {
    VHReport::message("PathManager::startup: begin.\n");
    g_PathWalk = PathWalk{};
    g_Search = std::make_unique<Search>();
}

void PathManager::shutdown() {
    g_PathWalk = PathWalk{};
    g_Search.reset();
}

PathNode* PathManager::FindPath(int32_t startX, int32_t startY, int32_t startZ, int32_t goalX, int32_t goalY,
                                int32_t goalZ, int32_t maxNodes, int32_t tolerance) {
    if (!g_Search) {
        VHReport::error("PathManager::FindPath: the path manager is not started.\n");
        return nullptr;
    }
    Search& s = *g_Search;
    // The nodes of the last search go now, and with them any walk along its path.
    g_PathWalk = PathWalk{};
    clearNodes(s);
    s.taken = 0;
    s.goalX = goalX;
    s.goalY = goalY;
    s.goalZ = goalZ;

    PathNode* start = allocateNode(s);
    start->x = startX;
    start->y = startY;
    start->z = startZ;
    start->h = distanceToGoal(s, startX, startY, startZ);
    start->f = start->h;
    s.openHead.link = start;
    s.index.emplace(NodeKey{startX, startY, startZ}, start);

    for (;;) {
        PathNode* node = s.openHead.link;
        if (node == nullptr) break;
        s.openHead.link = node->link;
        node->link = s.closedHead.link;
        s.closedHead.link = node;
        node->closed = true;
        ++s.taken;
        if ((s.taken > maxNodes && !IsPrivilegedClient()) || s.taken > kAbsoluteNodeLimit) break;
        if (reachesGoal(s, node, tolerance)) return node;
        expand(s, node);
    }
    clearNodes(s);
    return nullptr;
}

void PathManager::FreeNodes() {
    if (g_Search) clearNodes(*g_Search);
}

int32_t PathManager::NodesTaken() {
    return g_Search ? g_Search->taken : 0;
}

PathNode* LinkPathNodes(PathNode* goal) {
    PathNode* node = goal;
    if (node == nullptr) return nullptr;
    node->next = nullptr;
    while (node->parent != nullptr) {
        node->parent->next = node;
        node = node->parent;
    }
    return node;
}

void StopPathWalk() {
    g_PathWalk = PathWalk{};
    PathManager::FreeNodes();
}

void SetPathStepRule(PathStepRuleFn rule) {
    g_StepRule = rule != nullptr ? rule : CalcWalkZ;
}

void SetPathLinearLookup(bool linear) {
    g_LinearLookup = linear;
}

int32_t PathNodesInUse() {
    return g_Search ? static_cast<int32_t>(g_Search->used) : 0;
}
