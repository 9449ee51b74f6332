#pragma once
// The readers of the weighbridge systems by scale kind, and the read that
// fills a weighing list from the scale the user chose.
//
// Ownership: the registry is a singleton of the container and holds its
// factories; a reader it makes is the caller's (reference counted).

#include "editor/printing/forms/uRvWeightDataCore.h"

#include <QMap>

// Scale kinds as the program parameters list them.
enum TRvWeightKind : int {
    wkPivotex = 0,
    wkProcelwag = 1,
    wkSchenckTerra = 2,
    wkSchenckWagmaster = 3,
    wkSystemZintegrowany = 4,
    wkCemet = 5,
    wkSoftProTrain = 6,
};

inline const QString SWagaNieObslugiwana = QStringLiteral("Waga kolejowa typu: %d nie jest obsługiwana.");
HB_DECLARE_EXCEPTION(EWeightKindNotSupported, Exception)

struct IRvAppWeightDataReadersRegistry : virtual IInterface {
    HB_INTERFACE_NAMED(IRvAppWeightDataReadersRegistry)
    // A negative AId: the kind configured for the main scale.
    virtual IPtr<IHbProcess> CreateReader(const IPtr<IRvWeightData>& AWeightData,
                                          const IPtr<IRvWeightDataReadOptions>& AOptions,
                                          const IPtr<IProgress>& AProgress, int AId) = 0;
    // EListError "Duplicates not allowed" for a kind in the table.
    virtual void RegisterFactory(int AId, const IPtr<IRvAppWeightDataReaderFactory>& AFactory) = 0;
    virtual bool Supports(int AId) = 0;
};

class TRvWeightDataReadersRegistry : public TInterfacedObject, public virtual IRvAppWeightDataReadersRegistry {
    HB_CLASS(TRvWeightDataReadersRegistry, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    // Enters the built-in readers' kinds without a factory.
    TRvWeightDataReadersRegistry();
    IPtr<IHbProcess> CreateReader(const IPtr<IRvWeightData>& AWeightData,
                                  const IPtr<IRvWeightDataReadOptions>& AOptions, const IPtr<IProgress>& AProgress,
                                  int AId) override;
    void RegisterFactory(int AId, const IPtr<IRvAppWeightDataReaderFactory>& AFactory) override;
    bool Supports(int AId) override { return Factories.contains(AId); }

private:
    QMap<int, IPtr<IRvAppWeightDataReaderFactory>> Factories;
};

// Fills ADataCol with the weighings of the options' period from the scale
// of kind AKind (negative: the main scale's kind), through the container's
// registry and progress view. The reader's errors reach the caller.
void RvReadWeightData(TSchenckCol* ADataCol, const IPtr<IRvWeightDataReadOptions>& AOptions, int AKind);

// The registry of the readers; called once by the program.
void RegisterRvWeightDataReaders();
