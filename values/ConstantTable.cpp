/*
 * Builds the global table of reserved constants and looks them up. InitReservedConstants appends
 * fixed rows to the shared vector, and FindReservedConstant scans it by exact name.
 */
#include "values/ConstantTable.h"

#include <iterator>

std::vector<ReservedConstant> ConstantTable;

void InitReservedConstants()
{
    // SPEED_OF_LIGHT is exact by the definition of the metre; EPSILON_ZERO
    // is 1/(MU_ZERO*c^2) with that c and MU_ZERO = 4*pi*1e-7.
    const ReservedConstant rows[] = {
        {"PI", "", 3.141592653589793},
        {"TWO_PI", "", 6.283185307179586},
        {"SPEED_OF_LIGHT", "m/s", 299792458.0},
        {"MU_ZERO", "H/m", 1.2566370614359173e-06},
        {"EPSILON_ZERO", "F/m", 8.854187817620389e-12},
        {"RAD_TO_DEG", "", 57.29577951308232},
        {"DEG_TO_RAD", "", 0.017453292519943295},
        {"KCMIL_TO_SQMET", "m2/kcm", 5.067074790974978e-07},
        {"SQMET_TO_KCMIL", "kcm/m2", 1973525.2413899847},
        {"EARTH_RADIUS", "m", 6378150.0},
        {"GRAVITY_ACCEL", "m/s2", 9.80665},
    };
    // Appends rather than replaces, so each further call would add all eleven rows again.
    ConstantTable.insert(ConstantTable.end(), std::begin(rows), std::end(rows));
}

const ReservedConstant* FindReservedConstant(std::string_view name)
{
    // Linear scan; the first match wins. The pointer stays valid only while the vector is not
    // grown.
    for (const ReservedConstant& constant : ConstantTable)
        if (constant.name == name) return &constant;
    return nullptr;
}
