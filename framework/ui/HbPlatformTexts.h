#pragma once
// Polish texts in place of the windowing and run-time platforms' own English
// texts (message-box buttons and captions, standard dialogs, conversion and
// run-time errors, day and month names). The print program applies them once
// at start, before any window exists; the other programs do not.

#include <QString>
#include <QTranslator>

struct THbPlatformText {
    const char* Id;       // resource string id
    const char* English;  // the platform's text
    const char* Polish;   // the replacement
};

// The two ordered tables: the windowing platform's texts (55 pairs) and the
// run-time library's messages that change (41 pairs).
const THbPlatformText* WindowingPlatformTexts(int& count);
const THbPlatformText* RuntimePlatformTexts(int& count);

// Step 1 and step 2: every pair through ReplaceStrRes, then the Polish
// calendar names and "Nie można utworzyć katalogu.".
void ReplaceWindowingPlatformTexts();
void ReplaceRuntimePlatformTexts();

// Answers Qt's own English texts (standard buttons and dialogs) with the
// current replacement of the same English text; "&" marks are ignored when
// only they differ. Installed by InstallPlatformTexts.
class THbPlatformTranslator : public QTranslator {
public:
    using QTranslator::QTranslator;
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* sourceText, const char* disambiguation = nullptr,
                      int n = -1) const override;
};

// Both steps, then Qt's own Polish translations (InstallQtTranslations) and
// the translator on the application above them (kept for the process).
void InstallPlatformTexts();

// Qt's own Polish texts of its standard dialogs (file, print, colour) from
// the translations Qt ships ("qtbase_pl"), whatever the session's language;
// once per process, false when they are not installed.
bool InstallQtTranslations();

// The message-dialog texts (captions and buttons) as the replacements give them.
QString ResText(const char* id);
