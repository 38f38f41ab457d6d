// The main window's behaviour: plain callbacks that the form window calls
// with itself and the application as context, and the positions of the
// objects they address on the main form.
#pragma once

#include <string>

class CxDialog;
class CxEditBox;
class CxListBox;
class CxTextBox;

namespace MainRole {
// Buttons.
constexpr int ClearButton = 0;
constexpr int RunButton = 1;
constexpr int StopButton = 2;
constexpr int OpenButton = 3;
constexpr int SaveButton = 4;
constexpr int SaveAsButton = 5;
constexpr int HelpButton = 6;
constexpr int UndoButton = 7;
constexpr int DebugCheckBox = 15;
// Keys of the Run and Stop objects.
constexpr int RunKey = 1;
constexpr int StopKey = 2;
// Edit boxes.
constexpr int Editor = 0;
constexpr int OutputPane = 1;
constexpr int Decimals = 3;
// Text boxes.
constexpr int ScriptPath = 0;
constexpr int CaretLine = 1;
constexpr int StatusLine = 2;
// Lists.
constexpr int Constants = 0;
constexpr int Operators = 1;
constexpr int Functions = 2;
// First keyword rows of the operator and function lists.
constexpr int FirstOperatorRow = 10;
constexpr int LastOperatorRow = 23;
constexpr int FirstFunctionRow = 24;
constexpr int LastFunctionRow = 74;
}  // namespace MainRole

// The setting groups as button-position lists ended by -1: angle unit,
// number format, complex display.
extern const int AngleGroup[];
extern const int FormatGroup[];
extern const int CoordinateGroup[];

// Objects of a form by position; null when the form has no such object.
CxEditBox* EditBoxAt(CxDialog& form, int position);
CxTextBox* TextBoxAt(CxDialog& form, int position);
CxListBox* ListBoxAt(CxDialog& form, int position);

// The text that is shown in list 0 for a reserved constant.
std::string ConstantListEntry(const std::string& name, const std::string& unit);

// Callbacks (the context is the CQuorvantisApp).
void OnClearOutput(CxDialog* form, void* context);
void OnRun(CxDialog* form, void* context);
void OnStop(CxDialog* form, void* context);
void OnOpen(CxDialog* form, void* context);
void OnSave(CxDialog* form, void* context);
void OnSaveAs(CxDialog* form, void* context);
void OnHelpButton(CxDialog* form, void* context);
void OnUndo(CxDialog* form, void* context);
void OnProgramChanged(CxDialog* form, void* context);
void OnVariableListSelect(CxDialog* form, void* context);
void OnOperatorListSelect(CxDialog* form, void* context);
void OnFunctionListSelect(CxDialog* form, void* context);
void OnMainTimer(CxDialog* form, void* context);
void OnCloseRequest(CxDialog* form, void* context, int isOK);
void UpdateLineIndicator(CxDialog* form);
