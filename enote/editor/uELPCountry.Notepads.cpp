#include "enote/editor/uELPCountry.Notepads.h"

THbNotepad* TRVNotepadsRepository::GetNotatnik(const QString& id)
{
    THbNotepad* notepad = THbNotepadRepository::GetNotatnik(id);
    notepad->ComputeShowSize(cskAppMainForm, 80, 80);
    if (FViewSettings) {
        QFont font = notepad->GridOptions()->FontTable();
        FViewSettings->PrepareFont(font, dkTableContent);
        notepad->GridOptions()->SetFontTable(font);
    }
    return notepad;
}
