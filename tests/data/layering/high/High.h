/*
 * Builds on a sibling header and low/Low.h; high() yields low() + 1, which is 2.
 */
#pragma once
#include "Beside.h"
#include "low/Low.h"
inline int high()
{
    return low() + 1;
}
