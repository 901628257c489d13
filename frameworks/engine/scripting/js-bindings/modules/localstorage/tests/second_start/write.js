// First start: stores what the second start reads.
sys.localStorage.clear();
sys.localStorage.setItem("quote'key", "it's \"quoted\"");
sys.localStorage.setItem("sql", "x'); DELETE FROM data; --");
sys.localStorage.setItem("gone", "removed before the end");
sys.localStorage.removeItem("gone");
