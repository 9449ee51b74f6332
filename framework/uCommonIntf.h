#pragma once
// The profile the program runs under: its folders and its database-parameters
// file; the mail sender both programs use.

#include "framework/HbExcept.h"
#include "platform/rtti/Interfaces.h"
#include <QString>
#include <QStringList>

struct ICommonParametryPliki : virtual IInterface {
    HB_INTERFACE_NAMED(ICommonParametryPliki)
    virtual QString GetFolderDane() = 0;
    virtual QString GetFolderProfilAplikacji() = 0;
    virtual QString GetFolderProfilUzytkownika() = 0;
    virtual QString GetPlikNazwaDbParamsIni() = 0;
    virtual QString GetProfilOpis() = 0;
    virtual QString Rozwin(const QString& value) = 0;
};

// Station names of the WOT station database, by station number (padded
// with "0" to six digits); Clear drops what was loaded.
struct IWOTStationNameFinder : virtual IInterface {
    HB_INTERFACE_NAMED(IWOTStationNameFinder)
    virtual bool FindNameByNumber(const QString& ANumber, QString& AName) = 0;
    virtual void Clear() = 0;
};

// A file of a known format that cannot be mapped to a document kind. A
// message made by ForFile takes the file's name: its first "%s" marks the
// place, and the caller that knows the name puts it there as it stands
// (FillFileName). Any other message is final: text read from the file
// (an id, a kind) may hold "%s" and is never used as a format.
class EFileRecognizerError : public HbException {
public:
    using HbException::HbException;
    EFileRecognizerError() = default;
    // AText comes from code and holds one "%s" for the file's name.
    static EFileRecognizerError ForFile(const QString& AText);
    bool TakesFileName() const { return FFileNameAt >= 0; }
    // Puts the name in place of the marked "%s"; afterwards the message is final.
    void FillFileName(const QString& AFileName);

    const char* ClassName() const override { return "EFileRecognizerError"; }
    bool InheritsFrom(const char* className) const override
    {
        return qstrcmp(className, "EFileRecognizerError") == 0 || HbException::InheritsFrom(className);
    }
    [[noreturn]] void Raise() const override { throw *this; }
    std::shared_ptr<Exception> Clone() const override { return std::make_shared<EFileRecognizerError>(*this); }

private:
    qsizetype FFileNameAt = -1;
};

// Mails files: ATitle is the subject, AZalaczniki the full paths of the files
// to attach (may be empty), AReceiver the address as the user typed it. How
// the mail leaves the machine is the sender's business.
struct IQDSendMail : virtual IInterface {
    HB_INTERFACE(IQDSendMail, "{CAFC3DB2-FC9E-4638-947D-23785E8967F1}")
    virtual void Send(const QString& ATitle, const QStringList& AZalaczniki, const QString& AReceiver) = 0;
};

// The global macros that the field editors offer and the print run fills in:
// Evaluate takes the text of one macro with its "%" delimiters and gives its
// value, or the same text for an unknown macro. The print program's shell
// provides it; the editor looks it up by interface.
struct IGlobalMacros : virtual IInterface {
    HB_INTERFACE_NAMED(IGlobalMacros)
    virtual QString Evaluate(const QString& text) = 0;
};

