#pragma once
// The print program's store of the carrier dictionaries: the folder store
// over the application profile folder ("%APP_PROFILE%"), so that every
// reader and the update work on the same files in its subfolder "ELP".

#include "enote/service/HbELPPKPCargo.Db.Dictionaries.h"
#include "framework/uCommonIntf.h"

class TQDELPDictionariesData : public THbELPDictionariesFolderData {
    HB_CLASS(TQDELPDictionariesData, THbELPDictionariesFolderData)
public:
    // The folder is read once, here.
    TQDELPDictionariesData(const IPtr<ICommonParametryPliki>& AFolders, const IPtr<IELPDictionariesIDs>& ADictionariesIds)
        : THbELPDictionariesFolderData(AFolders->GetFolderProfilAplikacji(), ADictionariesIds)
    {
    }
};
