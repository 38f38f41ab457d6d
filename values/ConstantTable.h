// The reserved constants of the expression language (PI, SPEED_OF_LIGHT, ...).
// Filled once at start-up, read-only afterwards; the main window lists them
// with their units.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct ReservedConstant {
    std::string name;
    std::string unit;  // "" when dimensionless
    double value = 0.0;
};

extern std::vector<ReservedConstant> ConstantTable;

// Appends the eleven constants; called once.
void InitReservedConstants();

// The constant of that exact name, or nullptr.
const ReservedConstant* FindReservedConstant(std::string_view name);
