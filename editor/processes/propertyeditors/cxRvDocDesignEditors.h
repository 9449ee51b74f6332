#pragma once
// The inspector's editors of the document processes' ids and the start-up
// registrations that make the repository's inspector usable for the
// processes: field ids by name, template names and document kinds as
// choices, process-data structure ids by interface name, and class pickers
// for every class-name / object property pair of the process engine.

#include "editor/processes/propertyeditors/cxHbSelectValues.h"

// A field id (TRvDokumentPoleId) by the name of the component's kind.
class TcxRvDokumentPoleIdEditor : public TcxPropertyEditor {
public:
    using TcxPropertyEditor::TcxPropertyEditor;
    TcxPropertyAttributes GetAttributes() const override;
    QString GetValue() const override;
    void SetValue(const QString& value) override;
    void GetValues(const std::function<void(const QString&)>& proc) const override;
};

// A notepad template name (TRvSzablonId): the list's values, then the
// repository's template names.
class TcxRvSzablonIdEditor : public TcxSelectValuesProperty {
public:
    using TcxSelectValuesProperty::TcxSelectValuesProperty;
    QString GetValue() const override;
    void SetValue(const QString& value) override;
    void GetValues(const std::function<void(const QString&)>& proc) const override;
};

// A document kind id (TRvDokumentId): the list's values, then the
// catalogue's kinds.
class TcxRvDokumentIdEditor : public TcxSelectValuesProperty {
public:
    using TcxSelectValuesProperty::TcxSelectValuesProperty;
    QString GetValue() const override;
    void SetValue(const QString& value) override;
    void GetValues(const std::function<void(const QString&)>& proc) const override;
};

// The editors for their types, the structure-id list's editor, and the
// class pickers whose classes this build has (the names of pairs it lacks
// are returned); once per process, after the process classes.
QStringList RegisterRvDocDesignEditors();
