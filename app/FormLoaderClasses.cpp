// The form object classes the application's form windows create. Each class
// adds one line here when it exists, for example
//     factory.Register(FormObjectType::Button, MakeFormObject<CxButton>);
// Codes without a line are skipped by the loader like unknown codes.
#include "app/FormLoader.h"

void RegisterFormObjectClasses(FormObjectFactory& factory)
{
    (void)factory;
}
