/*
 * Reduces a shared draw by remainder; n below 1 uses no draw.
 */
#include "core/random.h"

#include "platform/app.h"

int GetRandom(int n) {
    if (n < 1) return 0;
    return plat::crtRand() % n;
}
