#pragma once
// Character tables (a character to its byte in one printer character set),
// downloadable character definitions (dot matrices of 9-pin 8x11 and 24-pin
// 24x9 printers), the font file ".ftb" and the mediators between a
// definition and a dot editor or a font file.
//
// Ownership: mapping tables and fonts are objects of the repository, shared
// and never freed by the driver items that refer to them; a definition is
// owned by its item; collections own their items.

#include "framework/HbClasses.h"
#include "platform/rtl/Streams.h"
#include <QByteArray>

// ---------------------------------------------------------------- character tables

class TCharsMappingItem : public TCollectionItem {
    HB_CLASS(TCharsMappingItem, TCollectionItem)
public:
    uint32_t InputCharCode() const { return FInputCharCode; }
    void SetInputCharCode(uint32_t v);
    uint8_t OutCharCode() const { return FOutCharCode; }
    void SetOutCharCode(uint8_t v);
    QString InputChar() const;
    // The first character; "" sets 0.
    void SetInputChar(const QString& v);
    QString OutCharCodeHex() const;
    // Hexadecimal with or without a leading "$".
    void SetOutCharCodeHex(const QString& v);
    QString OutCharCodeStr() const;
    void SetOutCharCodeStr(const QString& v);
    QString DisplayName() const override;

protected:
    void AssignTo(TPersistent* dest) const override;

private:
    uint32_t FInputCharCode = 0;
    uint8_t FOutCharCode = 0;
};

class TCharsMappingColl : public THbCollectionGeneric<TCharsMappingItem> {
    HB_CLASS(TCharsMappingColl, THbCollectionGeneric<TCharsMappingItem>)
public:
    explicit TCharsMappingColl(TPersistent* owner = nullptr) : THbCollectionGeneric<TCharsMappingItem>(owner) {}
};

class TCharsMappingTable : public THbOwnedPersistent {
    HB_CLASS(TCharsMappingTable, THbOwnedPersistent)
public:
    TCharsMappingTable();
    ~TCharsMappingTable() override;
    QString Name;
    TCharsMappingColl* Mappings() const { return FMappings; }
    void SetMappings(TCharsMappingColl* v) { FMappings->Assign(v); }
    // The first mapping of the character (compared as 16-bit unsigned).
    bool PrepareChar(char16_t AInChar, uint8_t& AOutChar) const;

protected:
    void AssignTo(TPersistent* dest) const override;

private:
    TCharsMappingColl* FMappings;
};

// One printer character set of a driver.
class TDriverCharsTableItem : public TCollectionItem {
    HB_CLASS(TDriverCharsTableItem, TCollectionItem)
public:
    bool Active() const { return FActive; }
    void SetActive(bool v);
    QString Code;
    const QString& TableOption() const { return FTableOption; }
    void SetTableOption(const QString& v);
    bool DesignMode() const { return FDesignMode; }
    void SetDesignMode(bool v);
    TCharsMappingTable* MappingTable() const { return FMappingTable; }
    QString DisplayName() const override;

protected:
    void AssignTo(TPersistent* dest) const override;

private:
    // Loads the table from the repository when active, not in design mode
    // and given a path.
    void LoadTable();
    bool FActive = true;
    QString FTableOption;
    bool FDesignMode = false;
    TCharsMappingTable* FMappingTable = nullptr;
};

class TDriverCharsTableColl : public THbCollectionGeneric<TDriverCharsTableItem> {
    HB_CLASS(TDriverCharsTableColl, THbCollectionGeneric<TDriverCharsTableItem>)
public:
    explicit TDriverCharsTableColl(TPersistent* owner = nullptr) : THbCollectionGeneric<TDriverCharsTableItem>(owner) {}
};

// ---------------------------------------------------------------- dot matrices

class TCharDefinition : public THbPersistent {
    HB_CLASS(TCharDefinition, THbPersistent)
public:
    // The matrix bytes as a hexadecimal code string ("$FF$0$18").
    QString GetDefinitionText() const { return WriteDefinition(); }
    void SetDefinitionText(const QString& v) { ReadDefinition(v); }
    virtual void ReadDefinition(const QString& AText) = 0;
    virtual QString WriteDefinition() const = 0;
    virtual void Clear() = 0;
    // The matrix as a decimal code string ("#255#0...").
    virtual QString PrepareCode() const = 0;
};

class TCharDefinitionAsList : public TCharDefinition {
    HB_CLASS(TCharDefinitionAsList, TCharDefinition)
public:
    // Past the end reads 0; writing past the end appends zero bytes first.
    uint8_t Definition(int AIndex) const { return AIndex >= 0 && AIndex < FBytes.size() ? uint8_t(FBytes[AIndex]) : 0; }
    void SetDefinition(int AIndex, uint8_t AValue);
    const QByteArray& Bytes() const { return FBytes; }
    void ReadDefinition(const QString& AText) override;
    QString WriteDefinition() const override;
    void Clear() override { FBytes.clear(); }
    // Exactly DefinitionSize bytes: zeros where the list is shorter.
    QString PrepareCode() const override;
    virtual int DefinitionSize() const = 0;

protected:
    void AssignTo(TPersistent* dest) const override;
    // The bytes in printer order.
    virtual QByteArray PrinterOrder() const;
    QByteArray FBytes;
};

// 11 columns of 8 dots: byte c is column c, bit 7 the top dot.
class TCharDefinition8x11 : public TCharDefinitionAsList {
    HB_CLASS(TCharDefinition8x11, TCharDefinitionAsList)
public:
    int DefinitionSize() const override { return 11; }
};

// 9 columns of three 8-dot bands: byte b×9+c is band b of column c; the
// printer takes, per column, its three bands top first.
class TCharDefinition24x9 : public TCharDefinitionAsList {
    HB_CLASS(TCharDefinition24x9, TCharDefinitionAsList)
public:
    int DefinitionSize() const override { return 27; }

protected:
    QByteArray PrinterOrder() const override;
};

class TCharInfoItem : public TCollectionItem {
    HB_CLASS(TCharInfoItem, TCollectionItem)
public:
    ~TCharInfoItem() override;
    uint32_t CharCode = 0;
    QString Char() const { return CharCode ? QString(QChar(char16_t(CharCode))) : QString(); }
    void SetChar(const QString& v) { CharCode = v.isEmpty() ? 0 : v.at(0).unicode(); }
    TCharDefinition* CharDefinition() const { return FCharDefinition; }
    // Takes the other definition's class, then its content.
    void SetCharDefinition(TCharDefinition* v);
    // A new definition of the class (none for nullptr).
    void SetDefinitionClass(TClass ACls);
    void SetCollection(TCollection* value) override;
    QString DisplayName() const override;

protected:
    void AssignTo(TPersistent* dest) const override;

private:
    TCharDefinition* FCharDefinition = nullptr;
};

class TCharInfoColl : public THbCollectionGeneric<TCharInfoItem> {
    HB_CLASS(TCharInfoColl, THbCollectionGeneric<TCharInfoItem>)
public:
    explicit TCharInfoColl(TPersistent* owner = nullptr) : THbCollectionGeneric<TCharInfoItem>(owner) {}
    // The class of the owning font's matrices (none without a font).
    TClass DefinitionClass() const;
};

// A font of downloadable characters.
class TCharInfo : public THbPersistent {
    HB_CLASS(TCharInfo, THbPersistent)
public:
    TCharInfo();
    ~TCharInfo() override;
    QString CharsDefinitionClassName() const { return FDefinitionClass ? FDefinitionClass->Name() : QString(); }
    // "Kolekcja zawiera elementy klasy: %s" when an item holds another class.
    void SetCharsDefinitionClassName(const QString& v);
    TClass DefinitionClass() const { return FDefinitionClass; }
    TCharInfoColl* CharInfoCollection() const { return FItems; }
    void SetCharInfoCollection(TCharInfoColl* v) { FItems->Assign(v); }
    QString Loader;
    // The matrix code of the first item of the character; false and "" when none.
    bool CharDefinition(uint32_t ACode, QString& ACharDef) const;

protected:
    void AssignTo(TPersistent* dest) const override;

private:
    TClass FDefinitionClass = nullptr;
    TCharInfoColl* FItems;
};

// One set of downloadable characters of a driver.
class TDriverCharsDefinitionItem : public TCollectionItem {
    HB_CLASS(TDriverCharsDefinitionItem, TCollectionItem)
public:
    bool Active = true;
    const QString& DefinitionAdress() const { return FDefinitionAdress; }
    void SetDefinitionAdress(const QString& v);
    // Loads the font on first use.
    bool CharDefinition(char16_t AChar, QString& ACharDefCode);
    QString DisplayName() const override;

protected:
    void AssignTo(TPersistent* dest) const override;

private:
    QString FDefinitionAdress;
    TCharInfo* FCharInfo = nullptr;
};

class TDriverCharsDefinitionColl : public THbCollectionGeneric<TDriverCharsDefinitionItem> {
    HB_CLASS(TDriverCharsDefinitionColl, THbCollectionGeneric<TDriverCharsDefinitionItem>)
public:
    explicit TDriverCharsDefinitionColl(TPersistent* owner = nullptr)
        : THbCollectionGeneric<TDriverCharsDefinitionItem>(owner)
    {
    }
    bool CharDefinition(char16_t AChar, QString& ACharDefCode);
};

// ---------------------------------------------------------------- mediators

// What a dot editor offers the edit mediators: a grid of dots and its preview.
class TCharDotEditor {
public:
    virtual ~TCharDotEditor() = default;
    virtual void SetGridSize(int AColumns, int ARows) = 0;
    virtual int Columns() const = 0;
    virtual int Rows() const = 0;
    virtual bool Dot(int ARow, int AColumn) const = 0;
    virtual void SetDot(int ARow, int AColumn, bool AOn) = 0;
    virtual void RedrawPreview() = 0;
    // Makes the hosting form at least that many pixels high inside.
    virtual void EnsureClientHeight(int AHeight) = 0;
};

class TCharDefinitionEditMediator : public THbPersistent {
    HB_CLASS(TCharDefinitionEditMediator, THbPersistent)
public:
    void Init(TCharDotEditor* AEditor, TCharDefinitionAsList* ADefinition)
    {
        FEditor = AEditor;
        FDefinition = ADefinition;
    }
    virtual void Prepare() = 0;
    virtual void GetData() = 0;
    virtual void SetData() = 0;

protected:
    TCharDotEditor* FEditor = nullptr;
    TCharDefinitionAsList* FDefinition = nullptr;
};

class TCharDefinitionEditMediator8x11 : public TCharDefinitionEditMediator {
    HB_CLASS(TCharDefinitionEditMediator8x11, TCharDefinitionEditMediator)
public:
    void Prepare() override;
    void GetData() override;
    void SetData() override;
};

class TCharDefinitionEditMediator24x9 : public TCharDefinitionEditMediator {
    HB_CLASS(TCharDefinitionEditMediator24x9, TCharDefinitionEditMediator)
public:
    void Prepare() override;
    void GetData() override;
    void SetData() override;
};

class TCharDefinitionLoadMediator : public THbPersistent {
    HB_CLASS(TCharDefinitionLoadMediator, THbPersistent)
public:
    void SetTarget(TCharInfoColl* ATarget) { FTarget = ATarget; }
    // One item per 27-byte record of a font file; a shorter rest is ignored.
    virtual void LoadFromStream(TStream& AStream) = 0;

protected:
    TCharInfoColl* FTarget = nullptr;
};

class TCharDefinitionLoadMediator8x11 : public TCharDefinitionLoadMediator {
    HB_CLASS(TCharDefinitionLoadMediator8x11, TCharDefinitionLoadMediator)
public:
    void LoadFromStream(TStream& AStream) override;
};

class TCharDefinitionLoadMediator24x9 : public TCharDefinitionLoadMediator {
    HB_CLASS(TCharDefinitionLoadMediator24x9, TCharDefinitionLoadMediator)
public:
    void LoadFromStream(TStream& AStream) override;
};

// The mediator registered for the definition class; Exception "Nie
// znaleziono mediatora edycji dla klasy: %s" / "Nie znaleziono mediatora
// ładowania dla klasy: %s" when none is. The caller owns the result.
TCharDefinitionEditMediator* CreateCharDefinitionEditMediator(TClass ADefinitionClass);
TCharDefinitionLoadMediator* CreateCharDefinitionLoadMediator(TClass ADefinitionClass);
void RegisterCharDefinitionMediators(TClass ADefinition, TClass AEdit, TClass ALoad);

// Loads a font file into the font: HbException "Obiekt nie ma przypisanej
// klasy definicji fontu." without a definition class.
void LoadCharInfoFromStream(TCharInfo& AFont, TStream& AStream);

inline const QString PRINT_CHARS_DEFINITIONS_LIST_ID = QStringLiteral("PRINT_CHARS_DEFINITIONS_LIST_ID");

void RegisterPrintDriverCharsTypes();
