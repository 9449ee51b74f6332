/*
 * Holds the switches for components, properties and collections, all on at first, and copies them
 * to another options object on assignment.
 */
#pragma once
// What the object tree shows below an object.

#include "framework/ui/objrepo/HbRTTIEditorIntf.h"

class TObjectTreeBuilderOptions : public TPersistent {
    HB_CLASS(TObjectTreeBuilderOptions, TPersistent)
public:
    TTreeBuildOptions BuildOptions() const { return FBuildOptions; }
    void SetBuildOptions(TTreeBuildOptions value) { FBuildOptions = value; }

protected:
    // Any other kind of destination is left to the base class.
    void AssignTo(TPersistent* dest) const override
    {
        if (auto* d = dynamic_cast<TObjectTreeBuilderOptions*>(dest)) {
            d->FBuildOptions = FBuildOptions;
            return;
        }
        TPersistent::AssignTo(dest);
    }

private:
    TTreeBuildOptions FBuildOptions{tboComponents, tboProperties, tboCollections};
};
