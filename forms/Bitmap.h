// A picture file shown in a box of the form, with an optional edge, a fit
// mode, a stretch quality and optional white-key transparency. The picture
// is read at the first draw (any format the platform's image readers take)
// and kept; a failed read is tried again at the next draw.
#pragma once

#include <string>

#include "forms/FormObject.h"
#include "platform/Image.h"

class CxBitmap : public CxObject {
public:
    bool Load(const FormWord* record) override;
    // Draws the edge, then the picture; false when the picture cannot be
    // read (the edge stays drawn).
    bool Draw(DeviceContext* dc, const FormTransform* transform) override;

    // Finds and reads the picture once: the explicit path when set; else the
    // record's file name (its folders dropped) in the data folder when the
    // data-folder flag is set, or in the folder of the host's form file.
    bool LoadImage();
    void DrawImage(DeviceContext& dc, const Rect& pixelBox);
    // A new explicit path (null empties it); the picture is read again at
    // the next draw.
    void SetFilePath(const char* path);

    Image picture;
    int fitMode = 0;      // 0 actual size, 1 centred, 2 stretched, 3 fit width, 4 fit height
    int borderStyle = 0;  // 0-3 edges, others none
    int stretchMode = 0;  // 0-3 the stretch modes; others leave the context's mode
    int transparent = 0;  // white pixels of the picture are not drawn
    int dataFolder = 0;
    std::string fileName;  // as the record gives it
    std::string explicitPath;

private:
    std::string PicturePath() const;
};
