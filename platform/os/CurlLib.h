#pragma once
// libcurl, loaded on its first use. Linked to the programs it would be
// loaded at every start with its thirty-odd libraries (TLS, LDAP, SSH...)
// and their initialisers, though most runs send no mail and make no HTTP
// call. CurlLib() loads it once (and runs curl_global_init), later calls
// give the same table; it raises Exception when the library or one of its
// functions cannot be found, and tries again at the next call.

#include <curl/curl.h>

struct TCurlLib {
    decltype(&::curl_easy_init) easy_init;
    decltype(&::curl_easy_setopt) easy_setopt;
    decltype(&::curl_easy_perform) easy_perform;
    decltype(&::curl_easy_getinfo) easy_getinfo;
    decltype(&::curl_easy_cleanup) easy_cleanup;
    decltype(&::curl_easy_strerror) easy_strerror;
    decltype(&::curl_slist_append) slist_append;
    decltype(&::curl_slist_free_all) slist_free_all;
};

const TCurlLib& CurlLib();
