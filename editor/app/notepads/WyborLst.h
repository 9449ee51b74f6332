#pragma once
// The template-list dialog filled: the saved whole-document templates of
// a kind by name (optionally " < Brak > " first), focused on the kind's
// active template, whose name stands beside the label.
//
// Ownership: the dialog keeps its item source; the caller frees the
// dialog (Free) after running it.

#include "editor/app/notepads/WYBLIST.h"

#include <memory>

class TRvTemplatesData;

class TWyborListuNotatnika : public TWyborListuDialog {
public:
    // "Brak identyfikatora szablonu dla listu: %s" when the kind has no
    // template id.
    TWyborListuNotatnika(bool withEmpty, const QString& documentId);
    ~TWyborListuNotatnika() override;
    // A double click on an item chooses it like O~K~.
    void HandleEvent(tv::TEvent& event) override;
    int Count() const;
    // The entry id of the focused item; 0 for " < Brak > " or none.
    int SelectedId() const;
    QString TemplateId() const { return FTemplateId; }

private:
    std::shared_ptr<TRvTemplatesData> FDane;
    QString FTemplateId;
};

// The template id of the document kind (empty when it names none).
QString RvSzablonyIdRodzaju(const QString& documentId);
