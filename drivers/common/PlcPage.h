#pragma once
// One driver dialog (or one Allen-Bradley attribute page) as a value model: its fields, their
// current values, which are enabled, the rules that run when the page opens and when a value
// changes, the checks of OK, and the packing from and into the driver-owned bytes. The dialog
// only shows this model; the command line drives the same model without a dialog.
// [any thread]: a plain object, used by one thread at a time.
#include "drivers/common/PlcAttributeSet.h"
#include "drivers/common/PlcField.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qvr::plc {

class PlcPage {
public:
    virtual ~PlcPage() = default;

    virtual const char* title() const = 0;
    virtual const std::vector<PlcFieldInfo>& fields() const = 0;
    virtual int value(size_t field) const = 0;
    virtual void setValue(size_t field, int value) = 0;

    // The items a list or radio field shows now (some lists depend on other values).
    virtual std::vector<std::string> items(size_t field) const { return fields()[field].items; }
    virtual bool isEnabled(size_t field, bool isQVRD) const = 0;

    // Reads every field from the set, then applies the page's opening rules.
    void open(const PlcAttributeSet& set, bool isQVRD)
    {
        decode(set);
        normalize(isQVRD);
        onOpened();
    }
    // A value was changed by the user: its own rule, then the rules that hold at all times.
    void change(size_t field, int value, bool isQVRD)
    {
        setValue(field, value);
        onChanged(field);
        normalize(isQVRD);
    }

    // Whether `value` is one the field can take now; the dialog's message otherwise.
    std::optional<std::string> checkValue(size_t field, int value) const;
    // The checks of OK: every value in its range, then the page's own rules.
    std::optional<PlcFieldError> validate() const;

    virtual void decode(const PlcAttributeSet& set) = 0;
    // Writes the fields into the set; call validate() first.
    virtual void encode(PlcAttributeSet& set) const = 0;

    std::optional<size_t> find(std::string_view key) const;

protected:
    // Rules that always hold (a list reset while another value disables it, lists refilled).
    virtual void normalize(bool isQVRD) = 0;
    // The rule of a click or a selection change, before normalize().
    virtual void onChanged(size_t /*field*/) { }
    // Rules that run once when the dialog opens, after normalize().
    virtual void onOpened() { }
    virtual std::optional<PlcFieldError> validateRules() const { return std::nullopt; }
};

} // namespace qvr::plc
