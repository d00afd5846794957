#pragma once

struct ProcessRequest;
class BatchFileList;

// Runs the current settings over the listed files one after the other: marks the files
// taken "Ready", then processes and writes each (ProcessAndExport), sets its status to
// "OK" or "Error" and shows it in the preview. The user's stop request takes effect
// before the next file. Both return 1.
//
// Threading: worker thread only; holds no lock while it calls the list or the view.
int RunBatchSelected(const ProcessRequest& request, BatchFileList* list);
int RunBatchAll(const ProcessRequest& request, BatchFileList* list);
