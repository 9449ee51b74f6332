#pragma once
// The wagon-series table (the file named by the option under
// "\Aplikacja\Funkcje\Kolejowe\Serie") and its manager, the editor's
// IHbTruckSeriesResolver: the series of a 12-digit wagon number by digits 5
// to 11.
//
// Ownership: TSerieInfo owns its entries; the loader fills a table it does
// not own; the manager owns its options and its table.

#include "editor/processes/uRvDocProcesyPomocnicze.h"
#include "framework/HbBoundObject.h"
#include "framework/HbClasses.h"

#include <QString>
#include <memory>
#include <vector>

struct TSeriaInfo {
    QString ZakresNumerOd;
    QString ZakresNumerDo;
    QString Seria;
};

class TSerieInfo {
public:
    int Count() const { return int(FItems.size()); }
    const TSeriaInfo& Items(int AIndex) const { return *FItems.at(size_t(AIndex)); }
    void Add(std::unique_ptr<TSeriaInfo> AItem) { FItems.push_back(std::move(AItem)); }
    void Clear() { FItems.clear(); }
    // The first entry whose range holds ANumer (character codes), or -1.
    int IndexOfNumer(const QString& ANumer) const;

private:
    std::vector<std::unique_ptr<TSeriaInfo>> FItems;
};

class TSerieInfoLoader {
public:
    explicit TSerieInfoLoader(TSerieInfo* ASerie) : FSerie(ASerie) {}
    // Encoding by byte-order mark, else ANSI; lines under 48 characters are
    // not entries; columns 2-8, 11-17 and 40-47 (trimmed). Raises EFOpenError.
    void LoadFromFile(const QString& AFileName);

private:
    TSerieInfo* FSerie;
};

class TSerieManagerOptions : public THbPersistent {
    HB_CLASS(TSerieManagerOptions, THbPersistent)
public:
    TSerieManagerOptions();
    QString FileName() const { return FFileName; }
    void SetFileName(const QString& AValue) { FFileName = AValue; }
    static QString DomyslnyFileName();

protected:
    void AssignTo(TPersistent* ADest) const override;

private:
    QString FFileName;
};

inline const QString RvSerieOpcjePath = QStringLiteral("\\Aplikacja\\Funkcje\\Kolejowe\\Serie");

class TSerieManager : public TInterfacedObject, public virtual IHbTruckSeriesResolver {
    HB_CLASS(TSerieManager, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    TSerieManager();
    TSerieManagerOptions& Options() { return *FOptions; }
    // Loads the table on the first call that finds its file; "" for a
    // number without exactly 12 digits or outside every range.
    QString SerieFind(const QString& ANumber);
    QString Resolve(const QString& ATruckNumber) override { return SerieFind(ATruckNumber); }
    bool Prepared() const { return FPrepared; }

private:
    void Prepare();

    std::unique_ptr<TSerieManagerOptions> FOptions;
    std::unique_ptr<TSerieInfo> FSerieInfo;
    bool FPrepared = false;
};

// The options class for streaming and the manager as the one resolver.
void RegisterRvWagonySerie();
