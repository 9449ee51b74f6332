#pragma once
// The import filters of legacy DBF documents: every record of the file,
// also one marked deleted, is one execution of the read processor; the
// values reader converts the record's 8-bit texts by the file's code page
// and the document's two languages.

#include "documents/contract/uQDOpcjeKodowanie.h"
#include "documents/import/HbDbfParserSource.h"
#include "documents/import/uPlikiObsluga.h"
#include "platform/db/TextChunks.h"

#include <map>
#include <memory>
#include <tuple>

// The stream is not owned and must outlive the reader's use of it.
class TDbfFieldValueReader : public TInterfacedObject,
                             public virtual IFieldValuesReader,
                             public virtual IFieldValuesPositionReader {
    HB_CLASS(TDbfFieldValueReader, TInterfacedObject)
public:
    // The encodings of the registered options (IQDOpcjeKodowanie), read once.
    TDbfFieldValueReader();
    explicit TDbfFieldValueReader(const TQDKodowanie& AKodowanie);
    ~TDbfFieldValueReader() override;
    HRESULT QueryInterface(const TGUID& iid, void** obj) override { return TInterfacedObject::QueryInterface(iid, obj); }
    int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }
    int32_t _Release() override { return TInterfacedObject::_Release(); }

    TDbfStream* DbfFile() const { return FDbfFile; }
    // The header's languages replace the defaults where it has them.
    void SetDbfFile(TDbfStream* AValue);

    bool GetValueFromExpression(const QString& AExpression, QString& AValue) override;
    bool GetValueFromField(const QString& AFieldName, QString& AValue) override;
    // The record's languages ("LANGS______") replace the current ones where not 0.
    void PrepareRecord() override;

    // Positions are the fields' places in the file; the stamp changes with the file.
    uint32_t GetSourceStamp() override { return FSourceStamp; }
    int FieldPosition(const QString& AFieldName) override;
    void GetValueFromPosition(int APosition, QString& AValue) override;

    virtual TLanguages GetLang1() { return FLang1; }
    virtual TLanguages GetLang2() { return FLang2; }

protected:
    virtual void PrepareDataSource();
    QString ConvertText(QByteArrayView ARaw);

    TDbfStream* FDbfFile = nullptr;
    TLanguages FLang1, FLang2;
    // The options' code page of files without a code-page byte, read once.
    TStandardyZnakow FZnakiPl;
    std::unique_ptr<THbRvDocDbfLanguageInfo> FLanguageInfo;
    IPtr<IADStanExpressionParser> FParser;
    IPtr<IADStanExpressionDataSource> FParserDataSource;

private:
    uint32_t FSourceStamp = 0;
    // Every byte's letter for a code page and two languages, made from the two
    // conversions; a byte they refuse is converted the long way, which raises.
    // Made once a process for each code page and pair of languages: a
    // process-wide table owns them for the process's life.
    struct TLetters {
        char16_t letter[256];
        bool refused[256];
        bool printableSame;  // bytes 0x20 to 0x7F are their own letters, none refused
        bool zeroIsSpace;    // byte 0 (a writer's padding) reads as a blank
    };
    static const TLetters& LettersFor(TStandardyZnakow AFrom, TLanguages ALang1, TLanguages ALang2);
    // The table of the code page and languages the texts are read with now
    // (nullptr: the long way), chosen again when the file, its code page or
    // the record's languages change.
    void ChooseLetters();
    const TLetters* FLetters = nullptr;
    bool FLettersChosen = false;
    uint16_t FCodePage = 0;
    TStandardyZnakow FFrom = szBrak;
    TLanguages FCurLang1 = TLanguages(0), FCurLang2 = TLanguages(0);
    // The texts read lie side by side in shared blocks (an import keeps them
    // all in its table), not in an allocation each.
    TTextChunks FTexts;
};

// The stream is not owned; the DBF opened over it is, until another stream is set.
class TImportFilterDbfProcessor : public TImportFilterDataProcessor {
    HB_CLASS(TImportFilterDbfProcessor, TImportFilterDataProcessor)
public:
    ~TImportFilterDbfProcessor() override;
    void SetData(TStream* AValue) override;
    void SetReadProcessor(const IPtr<IReadProcessor>& AValue) override;
    void Execute() override;
    IPtr<IFieldValuesReader> GetValuesReader();

private:
    std::unique_ptr<TDbfStream> FDbfFile;
    IPtr<IFieldValuesReader> FFieldValuesReader;
    TDbfFieldValueReader* FReader = nullptr;  // the object behind FFieldValuesReader
    IPtr<IReadProcessor> FReadProcessor;
};

class TImportFilterDbfToDataSet : public TImportFilterForFile {
    HB_CLASS(TImportFilterDbfToDataSet, TImportFilterForFile)
public:
    TImportFilterDbfToDataSet();
};

class TImportFilterDbfToMasterDetail : public TImportFilterForFile {
    HB_CLASS(TImportFilterDbfToMasterDetail, TImportFilterForFile)
public:
    TImportFilterDbfToMasterDetail();
};

// Puts the DBF filters into the program's container under their class names.
void RegisterPlikiImportFilterDbfTypes();
