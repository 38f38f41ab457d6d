#include "MainWindowFixture.h"

#include "forms/DropDownList.h"
#include "values/ConstantTable.h"
#include "values/KeywordTable.h"

TEST_F(MainWindowTest, StartsIdleWithRunShownAndStopHidden)
{
    RunWindow([&](CxDialog& form) {
        ProcessEventsFor(50);
        EXPECT_EQ(TextBoxText(form, MainRole::StatusLine), "Quorvantis");
        EXPECT_TRUE(ButtonControl(form, MainRole::RunButton)->IsVisible());
        EXPECT_FALSE(ButtonControl(form, MainRole::StopButton)->IsVisible());
        for (int b : {0, 1, 3, 4})
            EXPECT_GT(ButtonControl(form, b)->Geometry().Width(), 10) << "button " << b;
        for (int l = 0; l < 3; ++l) {
            Control* list = ListControl(form, l);
            EXPECT_TRUE(list->IsVisible()) << "list " << l;
            EXPECT_GT(list->Geometry().Width(), 10) << "list " << l;
        }
        EXPECT_EQ(EditorText(form), "");
    });
    EXPECT_EQ(Spoken(), std::vector<std::string>{"Eureka"});
}
