/*
 * Checks which factory builds gauges: the application factory returns null for the gauge type,
 * while the panel factory builds a CxMultimeter and still builds buttons. A fresh factory refuses
 * to register the gauge type through Register, and RegisterExtension accepts only the gauge type,
 * refusing Button and code 99.
 */
#include "panel/PanelFactory.h"

#include <gtest/gtest.h>

#include "panel/Multimeter.h"

namespace {

// Only the panel's factory creates gauges; the application's main and plot
// windows keep skipping type 16.
TEST(PanelFactory, OnlyThePanelCreatesGauges)
{
    EXPECT_EQ(FormObjectFactory::Application().Create(TypeCode(FormObjectType::Gauge)), nullptr);
    auto gauge = PanelFactory().Create(TypeCode(FormObjectType::Gauge));
    EXPECT_NE(dynamic_cast<CxMultimeter*>(gauge.get()), nullptr);
    EXPECT_NE(PanelFactory().Create(TypeCode(FormObjectType::Button)), nullptr);

    FormObjectFactory f;
    EXPECT_FALSE(f.Register(FormObjectType::Gauge, MakeFormObject<CxMultimeter>));
    EXPECT_FALSE(f.RegisterExtension(FormObjectType::Button, MakeFormObject<CxMultimeter>));
    EXPECT_FALSE(f.RegisterExtension(static_cast<FormObjectType>(99), MakeFormObject<CxMultimeter>));
    EXPECT_TRUE(f.RegisterExtension(FormObjectType::Gauge, MakeFormObject<CxMultimeter>));
}

}  // namespace
