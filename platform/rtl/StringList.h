#pragma once
// TStrings / TStringList: lists of strings with objects, name=value pairs,
// sorting, delimited text and change events, as the original's.
//
// Objects are plain TObject pointers the list does not own, unless
// OwnsObjects is switched on with a deleter (the list then deletes them when
// an item is deleted, the list cleared or destroyed).
//
// Comparisons: case-insensitive (the default) folds case by Unicode rules;
// case-sensitive compares UTF-16 code units. Neither depends on the host locale.

#include "platform/rtl/AnsiCodePage.h"
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class TObject;
class TStream;
class TStrings;

enum TDuplicates { dupIgnore, dupAccept, dupError };

using TStringsNotifyEvent = std::function<void(TStrings* sender)>;

class TStrings {
public:
    TStrings() = default;
    TStrings(const TStrings&) = delete;
    TStrings& operator=(const TStrings&) = delete;
    virtual ~TStrings();

    // ---- the primitives a descendant provides
    virtual int Count() const = 0;
    // Raise EStringListError "List index out of bounds (%d)" for a bad index.
    virtual QString Get(int index) const = 0;
    virtual void Put(int index, const QString& s);
    virtual TObject* GetObject(int index) const;
    virtual void PutObject(int index, TObject* object);
    virtual void Insert(int index, const QString& s) = 0;
    virtual void InsertObject(int index, const QString& s, TObject* object);
    virtual void Delete(int index) = 0;
    virtual void Clear() = 0;

    // ---- built on the primitives
    virtual int Add(const QString& s);
    virtual int AddObject(const QString& s, TObject* object);
    virtual int IndexOf(const QString& s) const;
    int IndexOfName(const QString& name) const;
    int IndexOfObject(const TObject* object) const;
    virtual void Exchange(int index1, int index2);
    void Move(int curIndex, int newIndex);
    void AddStrings(const TStrings& strings);
    void AddStrings(const QStringList& strings);
    // Copies the items, their objects and the separators/delimiter settings.
    void Assign(const TStrings& source);
    void Assign(const QStringList& source);
    bool Equals(const TStrings& other) const;
    QStringList ToStringList() const;

    QString Strings(int index) const { return Get(index); }
    void SetStrings(int index, const QString& s) { Put(index, s); }
    QString operator[](int index) const { return Get(index); }
    TObject* Objects(int index) const { return GetObject(index); }
    void SetObjects(int index, TObject* object) { PutObject(index, object); }

    // name=value pairs. Names(i) is "" for an item without the separator;
    // so is ValueFromIndex(i). Setting a value to "" deletes the pair.
    QString Names(int index) const;
    QString Values(const QString& name) const;
    void SetValue(const QString& name, const QString& value);
    QString ValueFromIndex(int index) const;
    void SetValueFromIndex(int index, const QString& value);

    // Every line followed by LineBreak (CR LF). Parsing splits on CR LF, LF or CR;
    // a last line without a line break counts, a final line break adds no line.
    QString Text() const;
    virtual void SetText(const QString& text);
    // Items separated by Delimiter; an item holding the quote character, the
    // delimiter or (unless StrictDelimiter) a character <= ' ' is quoted with
    // QuoteChar, quotes doubled. Parsing: quoted items lose their quotes,
    // unquoted ones end at the delimiter (or, unless StrictDelimiter, at a
    // character <= ' ').
    QString DelimitedText() const;
    void SetDelimitedText(const QString& text);
    // DelimitedText with ',' and '"', never strict.
    QString CommaText() const;
    void SetCommaText(const QString& text);

    QChar Delimiter() const { return FDelimiter; }
    void SetDelimiter(QChar c) { FDelimiter = c; }
    QChar QuoteChar() const { return FQuoteChar; }
    void SetQuoteChar(QChar c) { FQuoteChar = c; }
    QChar NameValueSeparator() const { return FNameValueSeparator; }
    void SetNameValueSeparator(QChar c) { FNameValueSeparator = c; }
    bool StrictDelimiter() const { return FStrictDelimiter; }
    void SetStrictDelimiter(bool v) { FStrictDelimiter = v; }
    QString LineBreak() const { return FLineBreak; }
    void SetLineBreak(const QString& s) { FLineBreak = s; }

    // Files: read UTF-8 (BOM or not) or, when not valid UTF-8, ANSI
    // (Windows-1250). A save writes the encoding the list was loaded in; a list
    // never loaded writes ANSI, as the original. Saves are atomic.
    void LoadFromFile(const QString& fileName);
    void SaveToFile(const QString& fileName) const;
    void SaveToFile(const QString& fileName, TTextEncoding encoding) const;
    void LoadFromStream(TStream& stream);
    void SaveToStream(TStream& stream) const;
    TTextEncoding Encoding() const { return FEncoding; }
    void SetEncoding(TTextEncoding e) { FEncoding = e; }

    // Nested; the first BeginUpdate and the last EndUpdate call SetUpdateState
    // (a TStringList fires OnChanging and OnChange there, and not in between).
    void BeginUpdate();
    void EndUpdate();
    int UpdateCount() const { return FUpdateCount; }

    // Compares two items as the list's lookups do (case-insensitive here).
    virtual int CompareStrings(const QString& a, const QString& b) const;

protected:
    virtual void SetUpdateState(bool updating);
    [[noreturn]] static void Error(const QString& format, int index);

private:
    int FUpdateCount = 0;
    QChar FDelimiter = u',';
    QChar FQuoteChar = u'"';
    QChar FNameValueSeparator = u'=';
    bool FStrictDelimiter = false;
    QString FLineBreak = QStringLiteral("\r\n");
    TTextEncoding FEncoding = teAnsi;
};

class TStringList;
// <0, 0, >0 for the items at index1 and index2.
using TStringListSortCompare = std::function<int(TStringList& list, int index1, int index2)>;
using TObjectDeleter = std::function<void(TObject*)>;

class TStringList : public TStrings {
public:
    TStringList() = default;
    // A list that owns its objects and deletes them with `deleter`.
    explicit TStringList(TObjectDeleter deleter);
    ~TStringList() override;

    int Count() const override { return int(FItems.size()); }
    QString Get(int index) const override;
    void Put(int index, const QString& s) override;
    TObject* GetObject(int index) const override;
    void PutObject(int index, TObject* object) override;
    // Raise EStringListError "Operation not allowed on sorted list" when Sorted.
    void Insert(int index, const QString& s) override;
    void InsertObject(int index, const QString& s, TObject* object) override;
    void Delete(int index) override;
    void Clear() override;
    // In a sorted list: at its place; a duplicate is ignored (returning the
    // existing index), accepted, or raises EStringListError "String list does
    // not allow duplicates", by Duplicates.
    int AddObject(const QString& s, TObject* object) override;
    int IndexOf(const QString& s) const override;
    void Exchange(int index1, int index2) override;

    // Binary search of a sorted list: true when found; `index` is where the
    // item is (the first of equal ones when duplicates are accepted) or where
    // it would go.
    bool Find(const QString& s, int& index) const;
    void Sort();
    void CustomSort(const TStringListSortCompare& compare);

    bool Sorted() const { return FSorted; }
    void SetSorted(bool sorted);
    TDuplicates Duplicates() const { return FDuplicates; }
    void SetDuplicates(TDuplicates d) { FDuplicates = d; }
    bool CaseSensitive() const { return FCaseSensitive; }
    void SetCaseSensitive(bool v);
    bool OwnsObjects() const { return FOwnsObjects; }
    // Owning needs a deleter (TObject is not complete here).
    void SetOwnsObjects(bool owns, TObjectDeleter deleter = nullptr);

    int CompareStrings(const QString& a, const QString& b) const override;

    // Slots a caller may read, keep, replace and restore. Not called while updating.
    TStringsNotifyEvent OnChange;
    TStringsNotifyEvent OnChanging;

protected:
    void SetUpdateState(bool updating) override;
    virtual void Changed();
    virtual void Changing();

private:
    struct Item {
        QString S;
        TObject* Object = nullptr;
    };
    void CheckIndex(int index) const;
    void InsertItem(int index, const QString& s, TObject* object);
    void FreeObject(TObject* object);

    QList<Item> FItems;
    bool FSorted = false;
    TDuplicates FDuplicates = dupIgnore;
    bool FCaseSensitive = false;
    bool FOwnsObjects = false;
    TObjectDeleter FDeleter;
};
