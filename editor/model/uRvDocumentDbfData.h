#pragma once
// Legacy DBF document files: which document kind and which historical
// version a file holds (the name of its first field and its record size),
// and the loader that pours every record into one document of the kind.
// The file access itself is the DBF stream of documents/workbook.
//
// A load either adds every record's document to the list or, when any
// record fails (a damaged file, a missing field), adds none: the list is
// as it was before.
//
// Ownership: the loader owns its reader options, which own their language
// object; the DBF buffer lives for one LoadFromStream. The documents list,
// the progress sink and the program parameters are borrowed: the parameters
// object outlives every loader made over it.

#include "documents/workbook/HbDbf.h"
#include "editor/model/uRvDokDane.h"
#include "editor/model/uRvDocOperations.h"
#include "editor/model/uRvWidoki.h"
#include "framework/HbClasses.h"
#include "framework/HbExcept.h"
#include <memory>
#include <vector>

class TParametryProgramu;


HB_DECLARE_EXCEPTION(EDocumentNotRecognized, HbException)

// The file kinds, in the order their values are stored (0 to 128).
enum TFileTypes : uint8_t {
    rBrak, rPlOld, rPl2, rPl3, rPl4, rPl, rPl5, rPl6, rPl7, rPl8, rPl9, rPl10, rPl11, rPl12, rPl13, rPl14, rPl15,
    rPl16, rPl17, rPl18, rZalPl1, rZalPl2, rZalPl3, rZalPl4, rZalPl5, rZalPl6, rZPl02_1, rZPl02_2, rZPL02_3,
    rZPL02_4, rZPL02_5, rZPL02_6, rZPL02_7, rZPL02_8, rZalPlKon, rZalPlKon2, rCim215, rCim220, rCim235, rCim260,
    rCim262, rCim274, rCim280, rCim334, rCim340, rCim350, rCim380, rCim393, rCim394, rCim398, rCim414, rCim425,
    rCim430, rCim440, rCim463, rSmgs1, rSmgs2, rSmgs3, rSmgs4, rSmgs5, rSmgs6, rSmgs7, rSmgs8, rSmgs9, rSmgs10,
    rSmgs11, rSmgs12, rSmgs13, rSmgs14, rSmgs15, rSmgs16, rSmgs17, rSmgs18, rSmgs19, rSmgs20, rSmgs21, rSmgs22,
    rSmgs23, rZalSM1, rZalSM2, rZalSM3, rZalSM4, rZalCim, rZalCim2, rZalCim3, rZalCim4, rZalCim5, rZalCim6,
    rZalCim7, rZalCim8, rZalCim9, rR271, rR272, rR273, rR274, rR2742, rR2743, rR2744, rR2745, rR274_6, rR274_7,
    rR274_8, rR274_9, rR274_10, rR7_1, rR161, rR28, rR282, rR283, rR284, rR285, rR286, rR287, rDyspozycja,
    rDyspozycja2, rZestDysp, rSad1, rSAD2, rSAD3, rSadBis1, rNH, rCieplKr, rPivotex, rTTStacje, rTTTowary, rCTLp1,
    rCTZalLp1, rCMR1, rCMR2
};
inline constexpr int FileTypesCount = rCMR2 + 1;

// The identifier of a kind ("rCim235"); empty outside the enumeration.
QString FileTypeName(TFileTypes AKind);

// The kind of a first field (its 11 stored bytes, NULs included) and a
// record size as the header gives it (compared as 16 bits).
TFileTypes RozpoznajRodzaj(const QByteArray& APierwszePole, int ARozmiarRekordu);
// The kind of an open DBF; rBrak without fields.
TFileTypes RodzajPliku(TDbfStream& ADbf);
// The file opened for reading with write sharing denied.
TFileTypes PodajRodzaj(const QString& AFileName);
// The DBF stream's errors pass on for a file that is no DBF.
TFileTypes OdczytajRodzaj(TStream& AStream);

// The document kind of a file kind. An unsupported kind raises
// EDocumentNotRecognized "Nieobsługiwany typ pliku: %s" with its name. The
// annex kinds of version 5 and 6 go to the annex 2002 when the parameters'
// import bit says so (no parameters: the plain annex).
TRodzajListu FileTypeToDocType(TFileTypes AKind, const TParametryProgramu* AParametry = nullptr);

// ---------------------------------------------------------------- languages

// The document languages of a DBF: the header's own, else the user's sets.
class TUserLanguageInfo : public THbPersistent {
    HB_CLASS(TUserLanguageInfo, THbPersistent)
public:
    TDbfStream* Dbf() const { return FDbf; }
    virtual void SetDbf(TDbfStream* AValue) { FDbf = AValue; }
    // AIndex 0 or 1.
    virtual int UserLanguage(int AIndex);

protected:
    // The user's language of set AIndex + 1; a code outside 0..18 becomes 2
    // for set 0 and 3 for set 1.
    static int UserSetLanguage(int AIndex);

private:
    TDbfStream* FDbf = nullptr;  // not owned
};

// The languages from the language field of each record.
class TUserLanguageInfoFields : public TUserLanguageInfo {
    HB_CLASS(TUserLanguageInfoFields, TUserLanguageInfo)
public:
    QString UserLangsFieldName() const { return FUserLangsFieldName; }
    void SetUserLangsFieldName(const QString& AValue);
    void SetDbf(TDbfStream* AValue) override;
    int UserLanguage(int AIndex) override;

private:
    QString FUserLangsFieldName;
    std::unique_ptr<THbRvDocDbfLanguageInfo> FInfo;  // made on first use
};

class TDbfReaderOptions : public THbPersistent {
    HB_CLASS(TDbfReaderOptions, THbPersistent)
public:
    TDbfReaderOptions();
    ~TDbfReaderOptions() override;
    TDbfStream* Dbf() const { return FDbf; }
    void SetDbf(TDbfStream* AValue);
    QString UserLanguageInfoClassName() const;
    // Refuses a class that is no TUserLanguageInfo, before anything changes.
    void SetUserLanguageInfoClassName(const QString& AValue);
    void SetUserLanguageInfoClass(TClass AValue);
    TUserLanguageInfo* UserLanguageInfo() const { return FUserLanguageInfo.get(); }
    void SetUserLanguageInfo(TUserLanguageInfo* AValue);

protected:
    void AssignTo(TPersistent* ADest) const override;

private:
    TDbfStream* FDbf = nullptr;  // not owned
    TClass FUserLanguageInfoClass = nullptr;
    std::unique_ptr<TUserLanguageInfo> FUserLanguageInfo;
};

// ---------------------------------------------------------------- loader

class TRvDocumentDbfDataLoader : public TDocumentDataOperation, public virtual IRvDocumentFormatLoader {
    HB_CLASS(TRvDocumentDbfDataLoader, TDocumentDataOperation)
public:
    RV_INTERFACED_PERSISTENT_METHODS
    TRvDocumentDbfDataLoader();
    ~TRvDocumentDbfDataLoader() override;
    TDbfReaderOptions* Options() const { return FOptions.get(); }
    const TParametryProgramu* Parametry() const { return FParametry; }
    void SetParametry(const TParametryProgramu* AValue) { FParametry = AValue; }
    // Errors carry this name (the stream's own when it is a file stream).
    void SetFileName(const QString& AValue) { FFileName = AValue; }

    void LoadFromStream(TStream& AStream) override;

protected:
    // Before the records: the file is open and its kind known.
    virtual void PrepareRead() {}
    // Pours the text into the field (group, k) and removes what it took.
    virtual void PutGroupText(QString& AText, int AGroup, TRozlozenieTekstu AMode, int ANrWGr);
    virtual void ReadRecord();
    // The current record's named DBF field converted as the copy converts
    // it; false (and empty) when the file has no such field. ALength: the
    // field's declared length.
    bool DbfFieldText(const QString& AName, QString& AText, int* ALength = nullptr) const;

    TDbfStream* FDbfFile = nullptr;  // during a load
    TFileTypes FFileVersion = rBrak;
    TRvDokDane* FCurrBuffer = nullptr;
    TStandardyZnakow FStandardPl = szBrak;
    int FLang1 = 0;
    int FLang2 = 0;

private:
    struct TPlanPola {
        int Index;
        THbField* Dbf;
    };
    void PreparePlan();
    void ReadRecordTexts();

    std::unique_ptr<TDbfReaderOptions> FOptions;
    const TParametryProgramu* FParametry = nullptr;
    QString FFileName;
    // The DBF field of every layout field, resolved once per file.
    std::vector<TPlanPola> FPlan;
};

// ---------------------------------------------------------------- recognition

inline const QString IID_RV_DOKUMENTY_ODCZYT_DANYCH_DBF = QStringLiteral("IID_RV_DOKUMENTY_ODCZYT_DANYCH_DBF");
inline const QString IID_RV_DOKUMENTY_ODCZYT_DANYCH_DBF_FABRYKA =
    QStringLiteral("IID_RV_DOKUMENTY_ODCZYT_DANYCH_DBF_FABRYKA");

struct IRvDocumentFormatLoaderFactory : virtual IInterface {
    HB_INTERFACE_NAMED(IRvDocumentFormatLoaderFactory)
    virtual IPtr<IRvDocumentFormatLoader> Produce(const QString& ADocumentId) = 0;
};

// The loader of a kind, "IID_RV_DOKUMENTY_ODCZYT_DANYCH_DBF_<kind>" when
// one is registered, else the general one.
class TRvDocumentDbfDataLoaderFactory : public TInterfacedObject, public virtual IRvDocumentFormatLoaderFactory {
    HB_CLASS(TRvDocumentDbfDataLoaderFactory, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    IPtr<IRvDocumentFormatLoader> Produce(const QString& ADocumentId) override;
};

// The document id of a DBF stream; never raises (false with an empty id).
class TDocTypeRecognizerDbf : public TInterfacedObject {
    HB_CLASS(TDocTypeRecognizerDbf, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    explicit TDocTypeRecognizerDbf(const TParametryProgramu* AParametry = nullptr) : FParametry(AParametry) {}
    bool Recognize(TStream& AStream, QString& ADocId);

private:
    const TParametryProgramu* FParametry;
};

class TDocumentRecognizeFormatDbf : public TInterfacedObject, public virtual IDocumentRecognizeFormat {
    HB_CLASS(TDocumentRecognizeFormatDbf, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    explicit TDocumentRecognizeFormatDbf(const TParametryProgramu* AParametry = nullptr);
    // Over the loader factory the editor registers.
    TDocumentRecognizeFormatDbf(IPtr<TDocTypeRecognizerDbf> ADocTypeRecognizer,
                                IPtr<IRvDocumentFormatLoaderFactory> AFormatLoaderFactory)
        : FDocTypeRecognizer(std::move(ADocTypeRecognizer)), FFormatLoaderFactory(std::move(AFormatLoaderFactory))
    {
    }
    bool Recognize(TStream& AStream, TDocumentRecognizeInfos& ADocuments) override;

private:
    IPtr<TDocTypeRecognizerDbf> FDocTypeRecognizer;
    IPtr<IRvDocumentFormatLoaderFactory> FFormatLoaderFactory;
};

// The loader (general, over the parameters), the loader factory, the DBF
// recogniser in the program's recognition, the classes for streaming and
// the loader under the repository kind "Dokumenty - odczyt".
void RegisterRvDocumentDbfDataTypes(const TParametryProgramu* AParametry);
void UnregisterRvDocumentDbfDataTypes();
