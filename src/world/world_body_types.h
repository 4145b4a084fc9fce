// The kinds of the 2000 body graphics, which choose a mobile's animations, and the movement action
// a mobile plays for its body and state.
#pragma once

#include <cstdint>
#include <span>

constexpr int32_t kBodyTypeCount = 2000;

enum BodyType : int32_t {
    kBodyMonster = 0,
    kBodySeaCreature = 1,
    kBodyAnimal = 2,
    kBodyHuman = 3,
    kBodyOther = 4,
};

// Fills the table; the bodies it does not list stay unset.
void InitBodyTypes();
// 4 for an unset entry and for bodies outside the table.
int32_t GetBodyType(int32_t body);

// A fixed set of bodies, asked like a predicate: IsBodyGroupA(body).
struct BodySet {
    struct Range {
        int32_t first;
        int32_t last;
    };
    std::span<const Range> ranges;
    bool operator()(int32_t body) const;
};

extern const BodySet IsBodyGroupA;
extern const BodySet IsBodyGroupB;
extern const BodySet IsBodyGroupC;
extern const BodySet HasRunAction19;
extern const BodySet IsBodyGroupD;
extern const BodySet IsBodyGroupE;
extern const BodySet IsBodyGroupF;
extern const BodySet IsBodyGroupG;
extern const BodySet IsBodyGroupH;

// Type 3.
bool IsHumanBody(int32_t body);
// Types 3 and 4, and a set of others.
bool HasAction12(int32_t body);

struct MovementAction {
    int32_t action = 0;
    int32_t frame = 0;
};

// While an action plays (current frame not -1) it goes on: (action sum, current frame). Otherwise the
// walking, running, mounted or standing action of the body, at frame counter modulo its frames - 1.
MovementAction ChooseMovementAction(int32_t body, int32_t direction, int32_t frameCounter,
                                    int32_t currentFrame, int32_t actionSum, bool running, bool mounted,
                                    bool standing, bool holdsLight);
