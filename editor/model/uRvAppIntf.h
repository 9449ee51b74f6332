#pragma once
// Services of the editor application that its model and its processes both
// use, resolved from the service locator: the program's numbered texts, its
// version, its command line, the program files of the profile, the folder
// options, the session folder, the print parameters and the data objects of
// the file and folder dialog processes. The implementations live with the
// application (or, for the files and folders, in editor/processes).

#include "framework/HbProcesses.h"
#include "framework/uCommonIntf.h"
#include "platform/rtti/Interfaces.h"
#include <QString>
#include <QStringList>

// The program's numbered texts (the resource file's text list).
struct IRvAppTeksty : virtual IInterface {
    HB_INTERFACE_NAMED(IRvAppTeksty)
    // Empty when the list has no such text.
    virtual QString Tekst(int32_t numer) = 0;
};

// The program version as a number: the digits of "7.0.1" give 701.
struct IRvAppVersion : virtual IInterface {
    HB_INTERFACE_NAMED(IRvAppVersion)
    virtual uint16_t VersionVal() = 0;
};

// The editor's command line, parsed on first use (the application's
// TRvAppCommandLineParams).
struct IRvAppCommandLineParams : virtual IInterface {
    HB_INTERFACE_NAMED(IRvAppCommandLineParams)
    virtual bool GetModeAdmin() = 0;
    // Files to open, in command-line order.
    virtual QStringList GetOpenFileNames() = 0;
    // The first ".txt" argument: a file listing files to open.
    virtual QString GetOpenFileNamesList() = 0;
    virtual QString GetPrintParamsFile() = 0;
    virtual bool GetPrintParamsFileExclude() = 0;
    virtual bool GetPrintParamsOnlyFromDsk() = 0;
    // Empty when the command line names none.
    virtual QString GetProfileName() = 0;
    virtual bool GetSaveOnPrint() = 0;
    virtual QString GetTempDirSuffix() = 0;
    virtual bool HasNonSwitchParams() = 0;
    virtual bool ParamIsFileList(const QString& param) = 0;
    virtual bool ParamIsFileName(const QString& param) = 0;
};

// The user's keyboard-language sets 1 to 3 (the language options), by set
// index counted from 0: the ISO id of a set and its position in the
// keyboard languages list (-1 when not listed).
struct IRvAppParametryJezyki : virtual IInterface {
    HB_INTERFACE_NAMED(IRvAppParametryJezyki)
    virtual QString JezykZestawu(uint8_t zestaw) = 0;
    virtual int JezykZestawuEnum(uint8_t zestaw) = 0;
};

// Told after the active keyboard-language set changed.
struct IRvAppKlawiaturaZmieniona : virtual IInterface {
    HB_INTERFACE_NAMED(IRvAppKlawiaturaZmieniona)
    virtual void KlawiaturaZmieniona() = 0;
};

// Print parameters: the per-document print parameters (each getter answers
// the given default when the document id has no such value) and the print
// drivers' names and ids.
enum TRodzajWydruku : uint8_t { raBD, raPKP, raClean, raUser, raGraphic };

struct IRvParametryDruku : virtual IInterface {
    HB_INTERFACE_NAMED(IRvParametryDruku)
    virtual TRodzajWydruku ListArkusz(const QString& dokumentId, TRodzajWydruku domyslny) = 0;
    // Top offsets of the first and the following pages in 1/216 inch.
    virtual int32_t ListMarginesGorny1(const QString&, int32_t domyslny) { return domyslny; }
    virtual int32_t ListMarginesGorny2(const QString&, int32_t domyslny) { return domyslny; }
    // Left margin in characters.
    virtual int32_t ListMarginesLewy(const QString&, int32_t domyslny) { return domyslny; }
    virtual int32_t ListPolskieZnaki(const QString&, int32_t domyslny) { return domyslny; }
    virtual int32_t ListPolskieZnakiEmul(const QString&, int32_t domyslny) { return domyslny; }
    virtual uint16_t ListSterownik(const QString&, uint16_t domyslny) { return domyslny; }
    // Paper width: 0 ten inches, 1 wider.
    virtual int32_t ListWalek(const QString&, int32_t domyslny) { return domyslny; }
    // Reads a print-parameters file over what earlier files gave.
    virtual void OdczytajParametryDruku(const QString&) {}
    virtual QStringList DriverNames() = 0;
    virtual QString DriverName(uint16_t id) = 0;
    virtual uint16_t DriverId(const QString& name) = 0;
    // Millimetres and hundredths as a feed in points of 1/216 inch.
    virtual uint16_t CmIToPkt(uint16_t milimetry, uint16_t setne) = 0;
};

// The profile's files; names are file-system paths with the macros expanded.
struct IRvAppParametryPliki : virtual ICommonParametryPliki {
    HB_INTERFACE_NAMED(IRvAppParametryPliki)
    virtual QString GetPlikNazwaDSK() = 0;
    virtual QString GetPlikNazwaDSKOld() = 0;
    virtual QString GetPlikNazwaRvIni() = 0;
    virtual QString GetPlikNazwaRvDrukIni() = 0;
    virtual QString GetPlikNazwaRawportIni() = 0;
};

// The five folders of the folder options, resolved and with a final "\"
// unless empty or a connection text.
struct IRvOpcjeSciezki : virtual IInterface {
    HB_INTERFACE_NAMED(IRvOpcjeSciezki)
    virtual QString FolderBazaDanych1() = 0;
    virtual QString FolderBazaDanych2() = 0;
    virtual QString FolderDokumenty() = 0;
    virtual QString FolderEksporty() = 0;
    virtual QString FolderWydruki() = 0;
};

struct IRvAppSessionTempDir : virtual IInterface {
    HB_INTERFACE_NAMED(IRvAppSessionTempDir)
    virtual QString GetDir() = 0;
    virtual void RemoveDir() = 0;
};

// Data of the dialog processes.
struct IRvAppPlikiOdczytDane : virtual IInterface {
    HB_INTERFACE_NAMED(IRvAppPlikiOdczytDane)
    virtual bool GetOpcjaWielePlikow() = 0;
    virtual void SetOpcjaWielePlikow(bool value) = 0;
    virtual QStringList& GetPliki() = 0;
};

struct IRvAppPlikiZapisDane : virtual IInterface {
    HB_INTERFACE_NAMED(IRvAppPlikiZapisDane)
    virtual QString GetPlik() = 0;
    virtual void SetPlik(const QString& value) = 0;
};

struct IRvAppPlikiFolder : virtual IInterface {
    HB_INTERFACE_NAMED(IRvAppPlikiFolder)
    virtual QString GetFolder() = 0;
    virtual void SetFolder(const QString& value) = 0;
};

struct IRvAppZmianaNazwyInfo : virtual IInterface {
    HB_INTERFACE_NAMED(IRvAppZmianaNazwyInfo)
    virtual QString GetNazwaStara() = 0;
    virtual void SetNazwaStara(const QString& value) = 0;
    virtual QString GetNazwaNowa() = 0;
    virtual void SetNazwaNowa(const QString& value) = 0;
};

// The process stored at the path of the object repository: with copy set a
// new copy the caller owns, so that every run starts from the stored
// settings; otherwise the stored process itself. A path that holds no
// process fails as the repository fails.
IPtr<IHbProcess> CreateProcess(const QString& sciezka, bool kopia = true);

// Runs a dialog process: true when its custom data's IHbProcessResult
// reports execution (a process without one never counts as executed).
bool RunDialogProcess(const IPtr<IHbProcess>& proces);

// The program's numbered text; empty without a text list.
QString RvTekst(int32_t numer);

// The texts of a resource file: its list "Teksty_przykladowe". Raises the
// file's open or read error; a file without the list gives no texts.
IPtr<IRvAppTeksty> LoadRvAppTeksty(const QString& resourceFile);
