#pragma once
// A PlcPage over a plain record of the dialog's values: each field is one int member of the
// record, with its description and its place in the bytes.
// [any thread]: a plain object.
#include "drivers/common/PlcPage.h"

#include <initializer_list>
#include <vector>

namespace qvr::plc {

template<class Record> struct PlcFieldDef {
    int Record::*member;
    PlcFieldInfo info;
    PlcPlacement place;
};

// Reading and writing one placed value; a list value outside its items reads as the first item.
int readPlaced(const PlcAttributeSet& set, const PlcFieldInfo& info, const PlcPlacement& place);
void writePlaced(PlcAttributeSet& set, const PlcPlacement& place, int value);

template<class Record> class RecordPage : public PlcPage {
public:
    Record record {};

    const std::vector<PlcFieldInfo>& fields() const override { return m_infos; }
    int value(size_t field) const override { return record.*(m_defs[field].member); }
    void setValue(size_t field, int value) override { record.*(m_defs[field].member) = value; }

    void decode(const PlcAttributeSet& set) override
    {
        record = Record {};
        for (const auto& def : m_defs) {
            if (def.place.store != PlcStore::None)
                record.*(def.member) = readPlaced(set, def.info, def.place);
        }
        decodeRest(set);
    }

    void encode(PlcAttributeSet& set) const override
    {
        for (const uint8_t offset : m_wholeBytes)
            set.at(offset) = 0;
        for (const auto& def : m_defs) {
            if (def.place.store != PlcStore::None)
                writePlaced(set, def.place, record.*(def.member));
        }
        encodeRest(set);
    }

protected:
    // `wholeBytes`: the bytes the page writes whole, bits it does not use as 0.
    RecordPage(std::vector<PlcFieldDef<Record>> defs, std::initializer_list<uint8_t> wholeBytes)
        : m_defs(std::move(defs))
        , m_wholeBytes(wholeBytes)
    {
        for (const auto& def : m_defs)
            m_infos.push_back(def.info);
    }

    // The values that have no simple place (split bits, values that depend on others).
    virtual void decodeRest(const PlcAttributeSet&) { }
    virtual void encodeRest(PlcAttributeSet&) const { }

public:
    bool is(size_t field, int Record::*member) const { return m_defs[field].member == member; }
    size_t indexOf(int Record::*member) const
    {
        for (size_t i = 0; i < m_defs.size(); ++i) {
            if (m_defs[i].member == member)
                return i;
        }
        return m_defs.size();
    }

private:
    std::vector<PlcFieldDef<Record>> m_defs;
    std::vector<uint8_t> m_wholeBytes;
    std::vector<PlcFieldInfo> m_infos;
};

} // namespace qvr::plc
