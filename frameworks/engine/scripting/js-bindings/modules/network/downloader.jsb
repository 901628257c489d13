# jsb.Downloader: made by its script constructor (with or without hints), owned by its script
# object. The callback setters and createDownloadFileTask are hand-written (jsb_network_manual.cpp):
# their callbacks hand task objects and decimal texts to scripts.
class Downloader
    engine engine::network::Downloader
    constructor overloaded : Downloader() | Downloader(const DownloaderHints&)
    notref
    finalizer
    fn setOnTaskError external length=1 : void setOnTaskError()
    fn setOnTaskProgress external length=1 : void setOnTaskProgress()
    fn createDownloadFileTask external length=2 : void createDownloadFileTask()
    fn setOnFileTaskSuccess external length=1 : void setOnFileTaskSuccess()
