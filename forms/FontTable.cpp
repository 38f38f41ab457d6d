/*
 * Turns a form record's face and weight indexes into a complete font request. CreateFormFont fills
 * the pitch, weight and face through GetFontSpec, then adds the height, the italic flag and a zero
 * escapement.
 */
#include "forms/FontTable.h"

void GetFontSpec(int faceIndex, int weightIndex, int& pitchAndFamily, int& weight, std::string& faceName)
{
    switch (faceIndex) {
    case 0: faceName = "Arial"; pitchAndFamily = FF_SWISS; break;
    case 1: faceName = "Times"; pitchAndFamily = FF_ROMAN; break;
    case 2: faceName = "Courier"; pitchAndFamily = FF_MODERN; break;
    case 3: faceName = "Symbol"; pitchAndFamily = FF_DONTCARE; break;
    case 4: faceName = "Script MT Bold"; pitchAndFamily = FF_DONTCARE; break;
    default: faceName.clear(); pitchAndFamily = FF_SCRIPT; break;
    }
    switch (weightIndex) {
    case 0: weight = 400; break;
    case 1: weight = 600; break;
    case 2: weight = 700; break;
    default: weight = 900; break;
    }
}

bool CreateFormFont(FontSpec& font, int height, int faceIndex, int weightIndex, int italic)
{
    // The font is built in a local and assigned at the end, so the caller's font changes only as a
    // whole.
    FontSpec f;
    GetFontSpec(faceIndex, weightIndex, f.pitchAndFamily, f.weight, f.face);
    f.height = height;
    f.italic = italic != 0;
    f.escapement = 0;
    font = f;
    return true;
}
