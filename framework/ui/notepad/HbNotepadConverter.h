#pragma once
// Reading a notepad's definition from a stream of properties (the filer's
// form: a name and a tagged value each, docs/formats/xml-object-properties.md
// "Defined properties"). Names are published properties of the notepad,
// dotted into its objects ("DataOptions.SQLWhereSelect",
// "GridOptions.ShowRecNo"); the older names of earlier notepads are moved to
// their new places by the unit's property converter. A name that leads
// nowhere is passed over with a log line and the rest of the definition loads.
//
// Ownership: the converter is the unit's, made by RegisterHbNotepadTypes and
// freed by UnregisterHbNotepadTypes.

#include "framework/ui/HbComponents.h"

class THbNotepad;

class THbNotepadPropertyConverter : public THbPropertyConverter {
public:
    // With the map of the older names.
    THbNotepadPropertyConverter();

protected:
    // The old font settings land in the grid options' fonts.
    void ConvertProperty(TPersistent* instance, const QString& propName, bool& handled, QString& destName) override;

private:
    friend class THbNotepad;
    TReader* FReader = nullptr;  // while a property is read
};

// The unit's converter (null outside the registration).
THbNotepadPropertyConverter* NotepadPropertyConverter();

// Reads the definition into the notepad as a loading would (the fixed
// definition may change meanwhile). Raises EReadError on a damaged stream.
void NotepadReadDefinition(THbNotepad* notepad, TStream& stream);

// The published properties of the notepad, its data options and grid
// options, and the converter.
void RegisterHbNotepadConverterTypes();
void UnregisterHbNotepadConverterTypes();
