// The form object classes of an instrument panel: the application's, and
// the gauge, which no loader of the application creates.
#pragma once

#include "forms/FormLoader.h"

const FormObjectFactory& PanelFactory();
