// Type codes of the records of a form file (word 1 of every record).
#pragma once

enum class FormObjectType : int {
    Button = 1,
    Bitmap = 2,
    Reserved = 3,  // never created; such records are skipped
    TextBox = 4,
    EditBox = 5,
    StatBox = 6,   // indicator box
    Plot = 7,
    Rectangle = 8,
    Ellipse = 9,
    Polygon = 10,
    Pinax = 11,    // read-only table
    DrawBox = 12,
    EditTable = 13,
    ListBox = 14,
    OglBox = 15,   // OpenGL view
    Gauge = 16,    // read by the gauge class; no form loader creates one
};

constexpr int TypeCode(FormObjectType type) { return static_cast<int>(type); }
