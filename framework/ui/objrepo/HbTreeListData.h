#pragma once
// The virtual tree list's custom data source and a Qt item model over it.
//
// A data source answers five questions about record handles (child count,
// child by index, the root, a value, and for editable views delete and move);
// the tree list's own root handle (TreeListRootHandle) stands for the
// invisible top of the tree. The model asks the data source lazily, one
// level when a node is first expanded, and keeps the handles it was given;
// a DataChanged of the source throws them away and starts again.
//
// Ownership: the model does not own its data source (the caller keeps it
// alive longer than the model, or clears it with SetDataSource(nullptr)).

#include "platform/rtl/Variant.h"
#include "platform/rtti/Rtti.h"
#include <QAbstractItemModel>
#include <QList>
#include <functional>
#include <memory>
#include <vector>

class QTreeView;

using TcxDataRecordHandle = void*;

enum TcxTreeListNodeAttachMode { tlamAdd, tlamAddFirst, tlamAddChild, tlamAddChildFirst, tlamInsert };

class TcxTreeListCustomDataSource : public TObject {
    HB_CLASS(TcxTreeListCustomDataSource, TObject)
public:
    TcxTreeListCustomDataSource() = default;
    ~TcxTreeListCustomDataSource() override;

    // The tree list's root handle: no node, the parent of the top nodes.
    TcxDataRecordHandle TreeListRootHandle() const { return const_cast<char*>(&FRootTag); }

    virtual int GetChildCount(TcxDataRecordHandle parentHandle) = 0;
    virtual TcxDataRecordHandle GetChildRecordHandle(TcxDataRecordHandle parentHandle, int childIndex) = 0;
    virtual TcxDataRecordHandle GetRootRecordHandle() = 0;
    virtual Variant GetValue(TcxDataRecordHandle recordHandle, int valueIndex) = 0;
    virtual void DeleteRecord(TcxDataRecordHandle recordHandle) { (void)recordHandle; }
    virtual void NodeMoveTo(TcxDataRecordHandle attachRecordHandle, TcxTreeListNodeAttachMode attachMode,
                            TcxDataRecordHandle recordHandle, bool isCopy)
    {
        (void)attachRecordHandle, (void)attachMode, (void)recordHandle, (void)isCopy;
    }

    // Tells the views to reload.
    virtual void DataChanged();
    // Views hear DataChanged; the handle removes them.
    int AddDataChangedListener(std::function<void()> listener);
    void RemoveDataChangedListener(int handle);

private:
    char FRootTag = 0;
    int FNextListener = 1;
    QList<QPair<int, std::function<void()>>> FListeners;
};

// The tree list's columns: one per value index, captioned.
class TcxTreeListModel : public QAbstractItemModel {
    Q_OBJECT
public:
    explicit TcxTreeListModel(const QStringList& captions, QObject* parent = nullptr);
    ~TcxTreeListModel() override;

    TcxTreeListCustomDataSource* DataSource() const { return FDataSource; }
    void SetDataSource(TcxTreeListCustomDataSource* source);
    // Drops what was read and asks the source again.
    void Reload();

    TcxDataRecordHandle HandleOf(const QModelIndex& index) const;
    // The index of a handle among the nodes read so far (invalid when not read).
    QModelIndex IndexOfHandle(TcxDataRecordHandle handle) const;
    // A data source that fails while the view asks it: the message goes here
    // and the node shows no (more) children; nothing is thrown into Qt.
    std::function<void(const QString& message)> OnError;

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool hasChildren(const QModelIndex& parent = QModelIndex()) const override;

private:
    struct Node {
        TcxDataRecordHandle Handle = nullptr;
        Node* Parent = nullptr;
        int Row = 0;
        bool Loaded = false;
        std::vector<std::unique_ptr<Node>> Children;
    };
    Node* NodeOf(const QModelIndex& index) const;
    void Load(Node* node) const;
    QModelIndex FindIn(Node* node, TcxDataRecordHandle handle) const;

    QStringList FCaptions;
    TcxTreeListCustomDataSource* FDataSource = nullptr;
    int FListener = 0;
    mutable std::unique_ptr<Node> FRoot;
};

// Paths of a tree list's nodes by the texts of column 0, parts joined with
// "\\"; a top node whose text is "\\" only puts "\\" in front, so a tree
// shown from the repository root gives paths beginning with "\\".
QString cxTreeListFocusedNodePath(QTreeView* tree);
// Walks the path's parts (a leading "\\" is a part of its own) down the
// visible nodes, each the first child whose text equals the part ignoring
// case; the nodes on the way are expanded and the last one that matched is
// focused. Nothing is focused when the first part matches no top node.
void cxTreeListFocusPath(QTreeView* tree, const QString& path);
