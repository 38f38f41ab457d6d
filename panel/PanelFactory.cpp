/*
 * Builds, once on the first call, a copy of the application's form object factory that also
 * creates CxMultimeter for the gauge type, and returns that shared copy.
 */
#include "panel/PanelFactory.h"

#include "panel/Multimeter.h"

const FormObjectFactory& PanelFactory()
{
    static const FormObjectFactory factory = [] {
        FormObjectFactory f = FormObjectFactory::Application();
        f.RegisterExtension(FormObjectType::Gauge, MakeFormObject<CxMultimeter>);
        return f;
    }();
    return factory;
}
