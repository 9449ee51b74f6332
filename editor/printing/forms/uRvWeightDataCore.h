#pragma once
// The common ground of the weight import: the weighing row every
// weighbridge reader produces (a fixed-column row text, the column
// separator U+2502) and the list that holds the rows and filters them, the
// read options, the weight data handed to a reader, and the reader base
// with the factory that makes a reader from its data.
//
// Ownership: TSchenckCol owns its rows (a row inserted into it is freed with
// its item or the list); a row whose insertion the list refused stays the
// caller's. Read options, weight data, factories and readers are reference
// counted; the weight data borrow the list.

#include "editor/model/uRvProgress.h"
#include "framework/HbBoundObject.h"
#include "framework/HbProcesses.h"
#include "platform/rtl/DateTime.h"
#include "textui/SearchLists.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

#include "editor/model/uRvAppIntf.h"

inline constexpr QChar RvWeightColSep = QChar(0x2502);
inline const QString RvWeightListHeader =
    QStringLiteral("L~p~.     Nr wagonu    Towar  Skład   Tara  Oś  Netto Gr ob. Odbior  Ważony");

struct TRvWeightDataRec {
    QString Napis;
    bool Ladow = false;
    bool Prozny = false;
    QString Sklad;
    QString Tara;
    QString TaraZB;
    QString TaraSp;
    QString NazwaT;
    QString NazwaOdb;
    QString DataWaz;
    QString CzasWaz;

    // Columns of the row text (1-based, see the header).
    QString GranicaObc() const { return Napis.mid(52, 6); }
    QString NHMNumer() const { return Napis.mid(21, 6); }
    QString WagonNumer() const { return Napis.mid(5, 15).remove(u'-'); }
    QString WagonOsie() const { return Napis.mid(42, 2); }
    // Kilograms from the decimal text of the net column (0 when no number).
    int MasaNetto() const;
    // Kilograms from Tara (0 when it is no number).
    int WagonTara() const;
};

// The filter as the list dialog hands it over.
struct TFiltrSchenck {
    bool AProzny = true;
    bool ALadow = true;
    int Dzien = 0;
    int Miesiac = 0;
    int Rok = 0;
    int Godz = 0;
    QString NrOdb;
    QString NrTow;
    QString NrWag;
    QString Sklad;
};

class TSchenckCol : public tv::TFilterCol {
public:
    TSchenckCol(int32_t ALimit = 1000, int32_t ADelta = 500);

    void SetFilter(const TFiltrSchenck& AFilter);
    bool ItemPasses(void* data) override;
    TRvWeightDataRec* Row(int32_t i) { return static_cast<TRvWeightDataRec*>(Item(i)); }
    // Takes the row at the head; False (the row still the caller's) when
    // the list refused it.
    bool InsertHead(TRvWeightDataRec* ARow);
    bool Append(TRvWeightDataRec* ARow);
    // The list's own message shown for its last refusal (empty when none).
    QString RefusalText() const { return FRefusalText; }
    void Error(int32_t code, int32_t info) override;

    int Dzien = 0, Miesiac = 0, Rok = 0, Godz = 0;
    QString NrOdb, NrTow, NrWag, Sklad;
    int NrOdbLen = 0, NrTowLen = 0, NrWagLen = 0, SkladLen = 0;
    bool NrOdbOn = false, NrTowOn = false, NrWagOn = false, SkladOn = false;
    bool ALadow = true, AProzny = true;

private:
    QString FRefusalText;
};
using PSchenckCol = TSchenckCol*;

// The read ended because the weighing list refused a row; silent (an
// abort) where the list's message was shown, its text the list's message.
HB_DECLARE_EXCEPTION(EWeightListRefused, EAbort)

struct IRvWeightDataReadOptions : virtual IInterface {
    HB_INTERFACE_NAMED(IRvWeightDataReadOptions)
    virtual TDateTime GetDataBledna() = 0;
    virtual TDateTime GetDataDo() = 0;
    virtual TDateTime GetDataOd() = 0;
    virtual bool GetTaraZBelki() = 0;
    virtual int GetWaga() = 0;
    virtual void SetDataDo(TDateTime AValue) = 0;
    virtual void SetDataOd(TDateTime AValue) = 0;
    virtual void SetTaraZBelki(bool AValue) = 0;
    virtual void SetWaga(int AValue) = 0;
};

class TRvWeightDataReadOptions : public TInterfacedObject, public virtual IRvWeightDataReadOptions {
    HB_CLASS(TRvWeightDataReadOptions, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    // AWaga 0 the main scale, 1 the additional one; the dates are days.
    TRvWeightDataReadOptions(bool ATaraZBelki, int AWaga, TDateTime ADataDo, TDateTime ADataOd)
        : FDataOd(ADataOd), FDataDo(ADataDo), FTaraZBelki(ATaraZBelki), FWaga(AWaga)
    {
    }
    TDateTime GetDataBledna() override { return FDataBledna; }
    TDateTime GetDataDo() override { return FDataDo; }
    TDateTime GetDataOd() override { return FDataOd; }
    bool GetTaraZBelki() override { return FTaraZBelki; }
    int GetWaga() override { return FWaga; }
    void SetDataDo(TDateTime AValue) override { FDataDo = AValue; }
    void SetDataOd(TDateTime AValue) override { FDataOd = AValue; }
    void SetTaraZBelki(bool AValue) override { FTaraZBelki = AValue; }
    void SetWaga(int AValue) override { FWaga = AValue; }

private:
    TDateTime FDataOd, FDataDo;
    TDateTime FDataBledna = EncodeDate(2000, 1, 1);
    bool FTaraZBelki;
    int FWaga;
};

struct IRvWeightData : virtual IInterface {
    HB_INTERFACE_NAMED(IRvWeightData)
    virtual TSchenckCol* GetDataCol() = 0;
    virtual void SetDataCol(TSchenckCol* AValue) = 0;
};

class TRvWeightData : public TInterfacedObject, public virtual IRvWeightData {
    HB_CLASS(TRvWeightData, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    explicit TRvWeightData(TSchenckCol* ADataCol) : FDataCol(ADataCol) {}
    TSchenckCol* GetDataCol() override { return FDataCol; }
    void SetDataCol(TSchenckCol* AValue) override { FDataCol = AValue; }

private:
    TSchenckCol* FDataCol;  // not owned
};

struct IRvWeightDataCredentials : virtual IInterface {
    HB_INTERFACE_NAMED(IRvWeightDataCredentials)
    virtual bool GetCredentials(int AWeightNum, QString& AUserName, QString& APassword) = 0;
};

// The login of scale n (1 main, 2 additional) from "waga<n>_credentials.json"
// in a folder: by default the application's profile folder.
inline const QString SWeightCredentialsFile = QStringLiteral("waga%1_credentials.json");

class TRvWeightDataCredentials : public TInterfacedObject, public virtual IRvWeightDataCredentials {
    HB_CLASS(TRvWeightDataCredentials, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    // An empty folder: the profile folder of the container's file parameters.
    explicit TRvWeightDataCredentials(const QString& AFolder = QString()) : FFolder(AFolder) {}
    // False (both outputs empty) without the file; the file's error when
    // it is no credentials file. A plain password is encoded on this read.
    bool GetCredentials(int AWeightNum, QString& AUserName, QString& APassword) override;

private:
    QString FFolder;
};

struct IRvAppWeightDataReaderFactory : virtual IInterface {
    HB_INTERFACE_NAMED(IRvAppWeightDataReaderFactory)
    virtual IPtr<IHbProcess> Produce(const IPtr<IRvWeightData>& AWeightData,
                                     const IPtr<IRvWeightDataReadOptions>& AOptions,
                                     const IPtr<IProgress>& AProgress) = 0;
};

// Base of the readers: the data of one read come with the constructor.
class TRvWeightDataReadProcessBase : public THbCustomProcess {
    HB_CLASS(TRvWeightDataReadProcessBase, THbCustomProcess)
public:
    TRvWeightDataReadProcessBase(const IPtr<IRvWeightData>& AWeightData,
                                 const IPtr<IRvWeightDataReadOptions>& AReadOptions,
                                 const IPtr<IProgress>& AProgress, const IPtr<IRvOpcjeSciezki>& APathOptions,
                                 std::function<IPtr<IRvWeightDataCredentials>()> ACredentials = nullptr);

protected:
    // The data location of the scale the options chose (folder or
    // connection text); empty without path options.
    QString Location() const;
    // The credentials service, made on first use (nullptr without one).
    IPtr<IRvWeightDataCredentials> Credentials();
    TSchenckCol* DataCol() const { return WeightData ? WeightData->GetDataCol() : nullptr; }
    // Puts the row into the list (at its head or end). When the list
    // refuses it, the list has told the user (its own message) and the read
    // ends with EWeightListRefused, a silent abort carrying that message.
    void AddToList(std::unique_ptr<TRvWeightDataRec> ARow, bool AAtHead);

    IPtr<IRvWeightData> WeightData;
    IPtr<IRvWeightDataReadOptions> ReadOptions;
    IPtr<IProgress> Progress;
    IPtr<IRvOpcjeSciezki> PathOptions;

private:
    std::function<IPtr<IRvWeightDataCredentials>()> FCredentialsMaker;
    IPtr<IRvWeightDataCredentials> FCredentials;
};

// Makes a reader class from the data of a read.
class TRvWeightDataReadProcessFactory : public TInterfacedObject, public virtual IRvAppWeightDataReaderFactory {
    HB_CLASS(TRvWeightDataReadProcessFactory, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    using TMaker = std::function<IPtr<IHbProcess>(const IPtr<IRvWeightData>&, const IPtr<IRvWeightDataReadOptions>&,
                                                  const IPtr<IProgress>&, const IPtr<IRvOpcjeSciezki>&,
                                                  std::function<IPtr<IRvWeightDataCredentials>()>)>;
    explicit TRvWeightDataReadProcessFactory(TMaker AMaker) : FMaker(std::move(AMaker)) {}
    // With the container's path options.
    IPtr<IHbProcess> Produce(const IPtr<IRvWeightData>& AWeightData, const IPtr<IRvWeightDataReadOptions>& AOptions,
                             const IPtr<IProgress>& AProgress) override;

    template <class T>
    static IPtr<IRvAppWeightDataReaderFactory> Of()
    {
        return IPtr<IRvAppWeightDataReaderFactory>(new TRvWeightDataReadProcessFactory(
            [](const IPtr<IRvWeightData>& d, const IPtr<IRvWeightDataReadOptions>& o, const IPtr<IProgress>& p,
               const IPtr<IRvOpcjeSciezki>& s, std::function<IPtr<IRvWeightDataCredentials>()> c) {
                return IPtr<IHbProcess>(new T(d, o, p, s, std::move(c)));
            }));
    }

private:
    TMaker FMaker;
};
