/*
 * Feeds Qt views from a data source that knows only record handles, and turns node positions into
 * text paths and back. The model keeps a tree of nodes: NodeOf makes the root on first use and
 * Load reads one level of children when a view asks about it. DataChanged reaches the model
 * through its listener and ends in Reload, which drops all nodes so that the next question reads
 * afresh. Exceptions of the Exception type raised by the source while it is read go to OnError.
 */
#include "framework/ui/objrepo/HbTreeListData.h"

#include <QTreeView>

#include "platform/rtl/Exceptions.h"

TcxTreeListCustomDataSource::~TcxTreeListCustomDataSource() = default;

void TcxTreeListCustomDataSource::DataChanged()
{
    // a listener may remove itself while it is told
    const auto listeners = FListeners;
    for (const auto& l : listeners)
        l.second();
}

int TcxTreeListCustomDataSource::AddDataChangedListener(std::function<void()> listener)
{
    // Handles start at 1 and are not reused, so the model's 0 matches no listener and removing it
    // does nothing.
    const int h = FNextListener++;
    FListeners.append({h, std::move(listener)});
    return h;
}

void TcxTreeListCustomDataSource::RemoveDataChangedListener(int handle)
{
    for (int i = 0; i < FListeners.size(); ++i)
        if (FListeners[i].first == handle) {
            FListeners.removeAt(i);
            return;
        }
}

// ---------------------------------------------------------------- model

TcxTreeListModel::TcxTreeListModel(const QStringList& captions, QObject* parent)
    : QAbstractItemModel(parent), FCaptions(captions)
{
}

TcxTreeListModel::~TcxTreeListModel()
{
    // The listener holds this model's address, so it must be removed before the model goes.
    if (FDataSource)
        FDataSource->RemoveDataChangedListener(FListener);
}

void TcxTreeListModel::SetDataSource(TcxTreeListCustomDataSource* source)
{
    if (source == FDataSource)
        return;
    beginResetModel();
    if (FDataSource)
        FDataSource->RemoveDataChangedListener(FListener);
    FDataSource = source;
    FListener = 0;
    // The nodes hold handles of the old source, which mean nothing to the new one. All of this
    // stays inside the reset, since indexes held by views point at these nodes.
    FRoot.reset();
    if (FDataSource)
        FListener = FDataSource->AddDataChangedListener([this] { Reload(); });
    endResetModel();
}

void TcxTreeListModel::Reload()
{
    beginResetModel();
    FRoot.reset();
    endResetModel();
}

// An index carries its node's address; an invalid index means the root, which is made here on
// first use. The result is null only without a data source.
TcxTreeListModel::Node* TcxTreeListModel::NodeOf(const QModelIndex& index) const
{
    if (index.isValid())
        return static_cast<Node*>(index.internalPointer());
    if (!FRoot && FDataSource) {
        FRoot = std::make_unique<Node>();
        try {
            FRoot->Handle = FDataSource->GetRootRecordHandle();
        } catch (const Exception& e) {
            // Marks the failed root as read, so the source is not asked again before a reload and
            // the error is not repeated at each question.
            FRoot->Loaded = true;
            if (OnError)
                OnError(e.Message());
        }
    }
    return FRoot.get();
}

void TcxTreeListModel::Load(Node* node) const
{
    if (!node || node->Loaded)
        return;
    // Set before asking, so a failing source is not asked again for this node; children read
    // before the failure stay.
    node->Loaded = true;
    if (!FDataSource || !node->Handle)
        return;
    try {
        const int n = FDataSource->GetChildCount(node->Handle);
        for (int i = 0; i < n; ++i) {
            auto child = std::make_unique<Node>();
            child->Handle = FDataSource->GetChildRecordHandle(node->Handle, i);
            child->Parent = node;
            // Counted from the children kept, not from i, as null handles are skipped: for handles
            // A, null, B the rows are 0 and 1, without a gap.
            child->Row = int(node->Children.size());
            if (child->Handle)
                node->Children.push_back(std::move(child));
        }
    } catch (const Exception& e) {
        if (OnError)
            OnError(e.Message());
    }
}

QModelIndex TcxTreeListModel::index(int row, int column, const QModelIndex& parent) const
{
    Node* p = NodeOf(parent);
    Load(p);
    if (!p || row < 0 || row >= int(p->Children.size()) || column < 0 || column >= FCaptions.size())
        return QModelIndex();
    // Nodes are allocated one by one, so their addresses stay good in indexes until the next
    // reset.
    return createIndex(row, column, p->Children[size_t(row)].get());
}

QModelIndex TcxTreeListModel::parent(const QModelIndex& child) const
{
    if (!child.isValid())
        return QModelIndex();
    Node* n = static_cast<Node*>(child.internalPointer());
    Node* p = n->Parent;
    // The root node is not shown, so its children report no parent.
    if (!p || p == FRoot.get())
        return QModelIndex();
    return createIndex(p->Row, 0, p);
}

int TcxTreeListModel::rowCount(const QModelIndex& parent) const
{
    // Only column 0 has children, as Qt's tree models expect.
    if (parent.column() > 0)
        return 0;
    Node* p = NodeOf(parent);
    Load(p);
    return p ? int(p->Children.size()) : 0;
}

int TcxTreeListModel::columnCount(const QModelIndex&) const
{
    return int(FCaptions.size());
}

bool TcxTreeListModel::hasChildren(const QModelIndex& parent) const
{
    // Reads the children to find out, so a view that asks whether a node can be opened already
    // loads the level below it.
    return rowCount(parent) > 0;
}

QVariant TcxTreeListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !FDataSource || (role != Qt::DisplayRole && role != Qt::EditRole))
        return QVariant();
    Node* n = static_cast<Node*>(index.internalPointer());
    try {
        // Values are not kept: each request asks the source again, and a failing one reports each
        // time.
        Variant v = FDataSource->GetValue(n->Handle, index.column());
        if (v.IsNull() || v.IsEmpty())
            return QVariant();
        return v.ToString();
    } catch (const Exception& e) {
        if (OnError)
            OnError(e.Message());
        return QVariant();
    }
}

QVariant TcxTreeListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < FCaptions.size())
        return FCaptions[section];
    return QVariant();
}

TcxDataRecordHandle TcxTreeListModel::HandleOf(const QModelIndex& index) const
{
    Node* n = index.isValid() ? static_cast<Node*>(index.internalPointer()) : nullptr;
    return n ? n->Handle : nullptr;
}

QModelIndex TcxTreeListModel::FindIn(Node* node, TcxDataRecordHandle handle) const
{
    for (const auto& c : node->Children) {
        if (c->Handle == handle)
            return createIndex(c->Row, 0, c.get());
        // Goes only into branches already read, so a search does not load the whole tree.
        if (c->Loaded) {
            QModelIndex r = FindIn(c.get(), handle);
            if (r.isValid())
                return r;
        }
    }
    return QModelIndex();
}

QModelIndex TcxTreeListModel::IndexOfHandle(TcxDataRecordHandle handle) const
{
    Node* root = NodeOf(QModelIndex());
    if (!root)
        return QModelIndex();
    Load(root);
    return FindIn(root, handle);
}

// ---------------------------------------------------------------- path helpers

QString cxTreeListFocusedNodePath(QTreeView* tree)
{
    // The focus may be in any column, but the path is made of column 0 texts.
    QModelIndex index = tree->currentIndex().siblingAtColumn(0);
    if (!index.isValid())
        return QString();
    QStringList parts;
    for (QModelIndex i = index; i.isValid(); i = i.parent())
        parts.prepend(i.data(Qt::DisplayRole).toString());
    // The nodes "\", "A" and "B" give "\A\B". Joined as they are, they would begin with two
    // separators.
    if (parts.constFirst() == QLatin1String("\\")) {
        parts.removeFirst();
        return u'\\' + parts.join(u'\\');
    }
    return parts.join(u'\\');
}

void cxTreeListFocusPath(QTreeView* tree, const QString& path)
{
    QStringList parts = path.split(u'\\');
    // "\A\B" splits into an empty part, "A" and "B", and the empty one becomes the top node's
    // text. This must come before empty parts are removed, or the top node would be lost; later
    // empty parts, from doubled or trailing separators, are dropped.
    if (path.startsWith(u'\\'))
        parts[0] = QStringLiteral("\\");
    parts.removeAll(QString());
    QAbstractItemModel* model = tree->model();
    QModelIndex current;  // the tree's root
    QModelIndex last;
    for (const QString& part : parts) {
        QModelIndex found;
        const int n = model->rowCount(current);
        for (int r = 0; r < n && !found.isValid(); ++r) {
            if (tree->isRowHidden(r, current))
                continue;
            const QModelIndex child = model->index(r, 0, current);
            if (child.data(Qt::DisplayRole).toString().compare(part, Qt::CaseInsensitive) == 0)
                found = child;
        }
        if (!found.isValid())
            break;
        // Opens a node only once a child of it has matched, so the node that gets the focus is not
        // expanded itself.
        if (last.isValid())
            tree->expand(last);
        last = found;
        current = found;
    }
    if (last.isValid()) {
        tree->setCurrentIndex(last);
        tree->scrollTo(last);
    }
}
