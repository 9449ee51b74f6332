/*
 * Lets an error be raised before the file's name is known, by remembering where the name belongs.
 */
#include "framework/uCommonIntf.h"

EFileRecognizerError EFileRecognizerError::ForFile(const QString& AText)
{
    EFileRecognizerError e(AText);
    e.FFileNameAt = AText.indexOf(QLatin1String("%s"));
    return e;
}

void EFileRecognizerError::FillFileName(const QString& AFileName)
{
    if (FFileNameAt < 0)
        return;
    QString text = Message();
    text.replace(FFileNameAt, 2, AFileName);
    // Clearing the position makes a second call do nothing, even if the name itself holds "%s".
    FFileNameAt = -1;
    SetMessage(text);
}
