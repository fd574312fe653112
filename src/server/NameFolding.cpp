#include "server/NameFolding.h"
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/uspoof.h>
#include <memory>

namespace {
struct CheckerCloser {
    void operator()(USpoofChecker* checker) const { uspoof_close(checker); }
};

// One checker for the process: ICU's checkers are safe to use from several
// threads once made.
const USpoofChecker* spoofChecker()
{
    static const std::unique_ptr<USpoofChecker, CheckerCloser> checker = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<USpoofChecker, CheckerCloser> made(uspoof_open(&status));
        if (U_FAILURE(status))
            made.reset();
        return made;
    }();
    return checker.get();
}
icu::UnicodeString skeletonOf(const icu::UnicodeString& text)
{
    UErrorCode status = U_ZERO_ERROR;
    icu::UnicodeString skeleton;
    if (const USpoofChecker* checker = spoofChecker())
        uspoof_getSkeletonUnicodeString(checker, 0, text, skeleton, &status);
    return U_FAILURE(status) || skeleton.isEmpty() ? text : skeleton;
}

}  // namespace

std::string foldedName(const std::string& utf8)
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* compatible = icu::Normalizer2::getNFKCInstance(status);
    const icu::Normalizer2* caseless = icu::Normalizer2::getNFKCCasefoldInstance(status);
    if (U_FAILURE(status))
        return utf8;
    icu::UnicodeString text = compatible->normalize(icu::UnicodeString::fromUTF8(utf8), status);
    // Spaces at the ends and runs of them count as none and one.
    text.trim();
    icu::UnicodeString single;
    for (int32_t i = 0; i < text.length(); ++i)
        if (text[i] != u' ' || text[i - 1] != u' ')
            single += text[i];
    // The skeleton before the case: it knows a capital I for an l, which
    // folding would have made an i first. Then once more after it, for what
    // the lower case brings out.
    text = caseless->normalize(skeletonOf(single), status);
    text = caseless->normalize(skeletonOf(text), status);
    if (U_FAILURE(status))
        return utf8;
    std::string folded;
    text.toUTF8String(folded);
    return folded;
}

bool hasInvisibleCharacters(const std::string& utf8)
{
    const icu::UnicodeString text = icu::UnicodeString::fromUTF8(utf8);
    for (int32_t i = 0; i < text.length();) {
        const UChar32 c = text.char32At(i);
        if (u_hasBinaryProperty(c, UCHAR_DEFAULT_IGNORABLE_CODE_POINT))
            return true;
        i += U16_LENGTH(c);
    }
    return false;
}
