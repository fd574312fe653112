/*
 * Runs one HTTP request to its end on the calling thread with libcurl. exchange sets up an easy
 * handle, lets a multi handle drive it in short steps so that stop can be seen in between, and has
 * collect gather the body up to the size limit. A transfer that fails is put into words by
 * failureText. An HTTP error such as 404 is still a reached answer, and redirects are not
 * followed, so the caller must look at status.
 */
#include "boardclient/HttpClient.h"
#include <curl/curl.h>
#include <memory>
#include <mutex>

namespace {

// libcurl's global set-up is not thread-safe on every build; done once.
void initialiseCurlOnce()
{
    static std::once_flag once;
    // A second thread arriving during the set-up waits in call_once until it is finished.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct EasyDeleter {
    void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
struct MultiDeleter {
    void operator()(CURLM* multi) const { curl_multi_cleanup(multi); }
};
struct HeaderListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

// The easy handle must leave the multi handle before either is cleaned up.
class AttachedEasy {
public:
    AttachedEasy(CURLM* multi, CURL* easy) : multi(multi), easy(easy) { curl_multi_add_handle(multi, easy); }
    ~AttachedEasy() { curl_multi_remove_handle(multi, easy); }
    AttachedEasy(const AttachedEasy&) = delete;
    AttachedEasy& operator=(const AttachedEasy&) = delete;

private:
    CURLM* multi;
    CURL* easy;
};

// What collect fills during the transfer; it must outlive the transfer, since curl holds only its
// address.
struct Collected {
    std::string body;
    size_t largest = 0;
    bool tooLarge = false;
};

// curl calls this once per piece of the body, and a return value other than the piece's size makes
// it fail the transfer. With largest 10 and 8 bytes held, 2 more are kept, but 3 more set tooLarge
// and none of them is stored.
size_t collect(char* data, size_t size, size_t count, void* user)
{
    Collected& collected = *static_cast<Collected*>(user);
    const size_t bytes = size * count;
    if (collected.body.size() + bytes > collected.largest) {
        collected.tooLarge = true;
        return 0;  // ends the transfer
    }
    collected.body.append(data, bytes);
    return bytes;
}

std::string failureText(CURLcode code, const Collected& collected)
{
    // Asked before the code, because a stop by collect reaches here as a general write error. The
    // texts are Latin-1, where \xdf is the sharp s.
    if (collected.tooLarge)
        return "Antwort zu gro\xdf";
    switch (code) {
    case CURLE_COULDNT_CONNECT:
        return "Verbindung abgelehnt";
    case CURLE_COULDNT_RESOLVE_HOST:
        return "Rechner unbekannt";
    case CURLE_FILESIZE_EXCEEDED:
        return "Antwort zu gro\xdf";
    case CURLE_OPERATION_TIMEDOUT:
        return "keine Antwort in der Zeit";
    default:
        return curl_easy_strerror(code);
    }
}

}  // namespace

HttpAnswer exchange(const HttpRequest& request, const HttpLimits& limits, const std::atomic<bool>& stop)
{
    initialiseCurlOnce();
    HttpAnswer answer;
    const std::unique_ptr<CURL, EasyDeleter> easy(curl_easy_init());
    const std::unique_ptr<CURLM, MultiDeleter> multi(curl_multi_init());
    if (!easy || !multi) {
        answer.failure = "libcurl nicht bereit";
        return answer;
    }
    // curl_slist_append returns the head of the list, usually the one it was given. Ownership is
    // therefore released first; otherwise reset would free the list it is just taking back.
    std::unique_ptr<curl_slist, HeaderListDeleter> headers;
    // An empty Expect keeps curl from waiting for "100 Continue" before a body.
    headers.reset(curl_slist_append(headers.release(), "Expect:"));
    for (const auto& [name, value] : request.headers)
        headers.reset(curl_slist_append(headers.release(), (name + ": " + value).c_str()));

    Collected collected;
    collected.largest = request.largestAnswer;
    CURL* handle = easy.get();
    curl_easy_setopt(handle, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
    // Keeps curl from using signals for its timeouts, which matters because exchange runs on a
    // worker thread.
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT, limits.connectSeconds);
    // Covers the whole exchange, connecting included.
    curl_easy_setopt(handle, CURLOPT_TIMEOUT, limits.totalSeconds);
    // Refuses an answer whose announced length is too large before its body is read; collect
    // catches one that announces none.
    curl_easy_setopt(handle, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(request.largestAnswer));
    curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &collected);
    curl_easy_setopt(handle, CURLOPT_USERAGENT, "Kriechrennen");
    if (request.post) {
        curl_easy_setopt(handle, CURLOPT_POST, 1L);
        // curl does not copy the body, so request must stay unchanged until the transfer ends. The
        // size is given below because a record file is binary and may contain zero bytes.
        curl_easy_setopt(handle, CURLOPT_POSTFIELDS, request.body.data());
        curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(request.body.size()));
    }

    // The multi interface, so that the wait for the network can be cut short.
    CURLcode result = CURLE_OK;
    {
        // Declared in an inner block so that the handle is detached on each way out, the early
        // return included, before the unique_ptrs clean up.
        const AttachedEasy attached(multi.get(), handle);
        // Starts at 1 so that the loop is entered; curl_multi_perform then sets the real number.
        int running = 1;
        while (running > 0) {
            if (stop) {
                answer.failure = "abgebrochen";
                return answer;
            }
            if (curl_multi_perform(multi.get(), &running) != CURLM_OK)
                break;
            // Wakes at network activity or after 20 ms, which bounds how long a change of stop
            // goes unseen here.
            if (running > 0)
                curl_multi_poll(multi.get(), nullptr, 0, 20, nullptr);
        }
        // The transfer's own result comes only through these messages. It is copied inside the
        // block because a message does not survive the removal of its handle.
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi.get(), &left))
            if (message->msg == CURLMSG_DONE && message->easy_handle == handle)
                result = message->data.result;
    }
    if (result != CURLE_OK || collected.tooLarge) {
        answer.failure = failureText(result, collected);
        return answer;
    }
    answer.reached = true;
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &answer.status);
    answer.body = std::move(collected.body);
    return answer;
}
