// The form object classes the application's form windows create. Each class
// adds one line here when it exists, for example
//     factory.Register(FormObjectType::Button, MakeFormObject<CxButton>);
// Codes without a line are skipped by the loader like unknown codes.
#include "forms/Bitmap.h"
#include "forms/Button.h"
#include "forms/CxPlot.h"
#include "forms/DrawBox.h"
#include "forms/DropDownList.h"
#include "forms/EditBox.h"
#include "forms/EditTable.h"
#include "forms/FormLoader.h"
#include "forms/IndicatorBox.h"
#include "forms/OpenGlView.h"
#include "forms/ReadOnlyTable.h"
#include "forms/Shapes.h"
#include "forms/TextBox.h"

void RegisterFormObjectClasses(FormObjectFactory& factory)
{
    factory.Register(FormObjectType::Button, MakeFormObject<CxButton>);
    factory.Register(FormObjectType::TextBox, MakeFormObject<CxTextBox>);
    factory.Register(FormObjectType::EditBox, MakeFormObject<CxEditBox>);
    factory.Register(FormObjectType::StatBox, MakeFormObject<CxStatBox>);
    factory.Register(FormObjectType::ListBox, MakeFormObject<CxListBox>);
    factory.Register(FormObjectType::Plot, MakeFormObject<CxPlot>);
    factory.Register(FormObjectType::Bitmap, MakeFormObject<CxBitmap>);
    factory.Register(FormObjectType::Rectangle, MakeFormObject<CxRectangle>);
    factory.Register(FormObjectType::Ellipse, MakeFormObject<CxEllipse>);
    factory.Register(FormObjectType::Polygon, MakeFormObject<CxPolygon>);
    factory.Register(FormObjectType::DrawBox, MakeFormObject<CxDrawBox>);
    factory.Register(FormObjectType::OglBox, MakeFormObject<CxOglBox>);
    factory.Register(FormObjectType::Pinax, MakeFormObject<CxPinax>);
    factory.Register(FormObjectType::EditTable, MakeFormObject<CxEditTable>);
}
