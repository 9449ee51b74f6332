#pragma once
// Modal message boxes: a dialog titled by its kind (warning, error,
// information, confirmation) with a formatted text and up to four buttons
// (Yes, No, OK, Cancel), centred on the desktop or on the whole application
// screen; they return the command of the button pressed. The titles and
// button captions are framework texts (TvTexts.h), copied by
// MessagesPrepareTexts.
//
// Ownership: the running functions free the dialog they built, also when an
// exception passes; PrepareInfoMessage hands its dialog to the caller.

#include "textui/Dialogs.h"

#include <vector>

namespace tv {

inline constexpr uint32_t mfWarning = 0x0000;
inline constexpr uint32_t mfError = 0x0001;
inline constexpr uint32_t mfInformation = 0x0002;
inline constexpr uint32_t mfConfirmation = 0x0003;
inline constexpr uint32_t mfInsertInApp = 0x0080;
inline constexpr uint32_t mfYesButton = 0x0100;
inline constexpr uint32_t mfNoButton = 0x0200;
inline constexpr uint32_t mfOKButton = 0x0400;
inline constexpr uint32_t mfCancelButton = 0x0800;
inline constexpr uint32_t mfYesNoCancel = mfYesButton | mfNoButton | mfCancelButton;
inline constexpr uint32_t mfOKCancel = mfOKButton | mfCancelButton;

// 50 x 9, or 60 x 15 for a text of more than 100 characters.
uint32_t MessageBox(const QString& text, const std::vector<TFormatParam>& params, uint32_t flags);
// 50 x 9 up to 100 characters, 60 x 12 up to 150, 60 x 15 above; the button
// whose flag equals defaultButton has the focus.
uint32_t MessageBoxZAktKlaw(const QString& text, const std::vector<TFormatParam>& params, uint32_t flags,
                            uint32_t defaultButton);
// The worker: formats the text (FormatStr), builds the box in `bounds` and
// runs it on the application (mfInsertInApp) or the desktop. Without a
// program object nothing can run it: cmCancel.
uint32_t MessageBoxRectZAktKlaw(const TRect& bounds, const QString& text, const std::vector<TFormatParam>& params,
                                uint32_t defaultButton, uint32_t flags);
// The box as MessageBox sizes it, centred, not run; the caller runs and
// frees it.
TDialog* PrepareInfoMessage(const QString& text, uint32_t flags, uint32_t defaultButton);

// The box sizes by text length.
TPoint MessageBoxSize(const QString& text);
TPoint MessageBoxZAktKlawSize(const QString& text);

// Copies the eight texts (buttons Yes, No, OK, Cancel; titles Warning,
// Error, Information, Confirm) from the framework texts. Done on first use
// and again by the framework-text installers.
void MessagesPrepareTexts();

// Shows an exception raised inside an event in an error box with an OK
// button on the application: its message, then a line break and the inner
// exception's message when there is one. The program object makes it the
// display (ExceptionDisplay) unless the program has set its own.
void ShowExceptionInMessageBox(const std::exception& e);
// Sets ExceptionDisplay to ShowExceptionInMessageBox.
void InstallMessageBoxExceptionDisplay();

}  // namespace tv
