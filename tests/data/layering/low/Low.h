/*
 * Bottom header: low() returns the constant 1, which high() builds on.
 */
#pragma once
#include <string>
inline int low()
{
    return 1;
}
