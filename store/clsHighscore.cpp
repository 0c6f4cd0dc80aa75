// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/clsHighscore.h"

#include "platform/Registry.h"
#include "store/GameType.h"

clsHighscore::clsHighscore(Registry& registry)
    : m_registry(registry)
{
}

clsHighscore::~clsHighscore() { SaveHighscore(); }

void clsHighscore::OpenList(const QString& program, int16_t numberOfItems)
{
    if (program.isEmpty()) throw HighscoreError(499, QStringLiteral("You must define 'program'"));
    if (numberOfItems < 1) throw HighscoreError(498, QStringLiteral("NumberOfItems cannot be smaller than 1"));
    SaveHighscore();
    m_program = program;
    const QString key = KeyOf(program);
    const QString count = QStringLiteral("Count");
    const QString data = QStringLiteral("Data");
    m_list = HighscoreList::Decode(m_registry.queryValue(key, count), m_registry.queryValue(key, data), numberOfItems);
    m_keepStored = m_registry.isUnreadable(key, count) || m_registry.isUnreadable(key, data);
}

void clsHighscore::OpenNoGuessList(int32_t gameType)
{
    if (!m_program.isEmpty() || NoGuessListName(gameType) == nullptr) return;
    OpenList(QLatin1String(NoGuessListName(gameType)), 10);
}

void clsHighscore::CloseList()
{
    SaveHighscore();
    m_list = HighscoreList();
    m_program.clear();
    m_keepStored = false;
}

void clsHighscore::SaveHighscore()
{
    if (m_program.isEmpty() || m_keepStored) return;
    const QString key = KeyOf(m_program);
    WriteStringValue(key, QStringLiteral("Count"), m_list.EncodeCount());
    WriteBinaryValue(key, QStringLiteral("Data"), m_list.EncodeData());
}

void clsHighscore::requireOpen() const
{
    if (m_program.isEmpty()) throw HighscoreError(500, QStringLiteral("No highscore list is open"));
}

int32_t clsHighscore::IsHighscore(int32_t points) const
{
    requireOpen();
    return m_list.IsHighscore(points);
}

void clsHighscore::NewEntry(const QString& navn, int32_t points)
{
    requireOpen();
    m_list.NewEntry(navn, points);
}

void clsHighscore::ClearList(std::optional<double> numberOfItems)
{
    requireOpen();
    m_list.Clear(numberOfItems);
}

int32_t clsHighscore::Points(int32_t index) const
{
    requireOpen();
    return m_list.Points(index);
}

QString clsHighscore::Navn(int32_t index) const
{
    requireOpen();
    return m_list.Navn(index);
}

void clsHighscore::WriteStringValue(const QString& subKey, const QString& valueName, const QByteArray& text)
{
    m_registry.setValue(subKey, valueName, Registry::Type::String, text);
}

void clsHighscore::WriteBinaryValue(const QString& subKey, const QString& valueName, const QByteArray& bytes)
{
    m_registry.setValue(subKey, valueName, Registry::Type::Binary, bytes);
}
