#pragma once
// The form-creators registry: document id -> the creator of its form
// windows; the creator under the empty id is the default one. Ids compare
// exactly. Form issues register their creators here; a creator registered
// again for an id replaces the old one.

#include "editor/app/AplikIntf.h"

#include <QHash>

class TRvAppFormularzeFabryka : public TInterfacedObject, public virtual IRvAppFormularzeFabryka {
    HB_CLASS(TRvAppFormularzeFabryka, TInterfacedObject)
public:
    HB_INTERFACED_OBJECT_METHODS
    IPtr<IRvAppFormularzKreator> Creator(const QString& dokumentId) override;
    void RegisterCreator(const QString& dokumentId, const IPtr<IRvAppFormularzKreator>& creator) override;
    void UnregisterCreator(const QString& dokumentId) override;
    void UnregisterCreatorAll(const IPtr<IRvAppFormularzKreator>& creator) override;
    bool CreateDocFile(const QString& dokumentId, const QString& fileName, tv::TWindow*& window) override;
    bool CreateDocKind(const QString& dokumentId, const QString& text, int formKind, tv::TWindow*& window) override;

private:
    QHash<QString, IPtr<IRvAppFormularzKreator>> FFormularzeKreatory;
};
