#pragma once
// The services the domestic and international note editors share, in the
// container. Most of them are registered by the libraries that hold them
// (the carrier service, the carrier commands, the pick-lists, the windows);
// this unit adds the rest and is called after those from the program's root.
//
// Ownership: the container owns what it makes; the try-factory holds nothing.

#include "enote/model/uELP.Model.h"

// Gives the consignor defaults only where the program registered them.
class TELPConsignorSetDefaultProcessFactory : public TInterfacedObject, public virtual IELPConsignorSetDefaultFactory {
    HB_CLASS(TELPConsignorSetDefaultProcessFactory, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    bool TryProduce(IPtr<IELPConsignorSetDefault>& AProcess) override;
};

class TELPCommonFactoriesPreparator {
public:
    // PrepareTypes; the DIUM pick-list is prepared with the others by the
    // pick-lists' registration.
    static void Prepare();
    static void PrepareTypes();
};

// The program's root calls this one.
void RegisterELPCommonFactories();
